#include "commands/sd/SdFileCommands.h"

#include "commands/SendableText.h"
#include "commands/sd/SdPackets.h"
#include "protocol/Text.h"

namespace tavrel {

Outcome openFileToWrite(const SdFileParams& params, CommandContext& ctx)
{
    if (refuseLongSdName(params.filename, ctx.op))
        return Outcome::Refused;
    return sendWrappedAndReply(ctx, "Open file for writing: ", namedPacket('W', params.filename));
}

Outcome openFileToRead(const SdFileParams& params, CommandContext& ctx)
{
    if (refuseLongSdName(params.filename, ctx.op))
        return Outcome::Refused;
    return sendWrappedAndReply(ctx, "Open file for reading: ", namedPacket('R', params.filename));
}

Outcome writeToFile(const WriteSdParams& params, CommandContext& ctx)
{
    const Bytes text = textToBytes(params.data);
    if (text.size() > static_cast<std::size_t>(kSdDataMax)) {
        ctx.op.message("Number of bytes must be less than 255");
        return Outcome::Refused;
    }
    if (refuseUnsendableCharacter(params.data, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('S', 'w');
    buf.push_back(static_cast<std::uint8_t>(text.size()));
    buf.insert(buf.end(), text.begin(), text.end());
    return sendWrappedAndReply(ctx, "Write data to SD card: ", buf);
}

Outcome closeFile(CommandContext& ctx)
{
    return sendWrappedAndReply(ctx, "Close open file on SD card: ", packetHead('S', 'C'));
}

Outcome eraseFile(const SdFileParams& params, CommandContext& ctx)
{
    if (refuseUnsendableCharacter(params.filename, ctx.op))
        return Outcome::Refused;
    return sendWrappedAndReply(ctx, "Erase file: ", namedPacket('E', params.filename));
}

} // namespace tavrel
