#include "commands/display/PrintCharacter.h"

#include "protocol/Text.h"

namespace tavrel {

std::uint8_t characterByte(const std::string& utf8)
{
    const Bytes bytes = textToBytes(utf8);
    return bytes.empty() ? 0 : bytes.front();
}

Outcome printCharacter(const CharacterParams& params, CommandContext& ctx)
{
    if (!checkBounds({params.at}, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('T', 'C');
    buf.push_back(textFlags(params.options));
    appendPoint(buf, params.at);
    buf.push_back(characterByte(params.character));
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Text Character: " + FormatByteList(buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
