#include "commands/display/ReadPixelColor.h"

#include <array>

namespace tavrel {

std::optional<ColorRef> ReadColorReply(Port& port, Clock& clock, Operator& op, std::uint8_t* b0)
{
    const std::string mess = op.status();
    clock.pause(1);
    std::array<std::uint8_t, 4> answer{};
    const int iBytesRead = port.read(answer.data(), 4);
    if (iBytesRead != 4) {
        op.setStatus(mess + "\r\n> Invalid color response!");
        return std::nullopt;
    }
    if (b0)
        *b0 = answer[0];
    op.setStatus(mess + "\r\n> Foreground color set to 24-bit color response: " +
                 std::to_string(answer[0]) + ", " + std::to_string(answer[1]) + ", " +
                 std::to_string(answer[2]) + ", " + std::to_string(answer[3]));
    return makeColor(answer[1], answer[2], answer[3]);
}

ReadPixelResult readPixelColor(const PixelParams& params, CommandContext& ctx)
{
    if (!checkBounds({params.at}, ctx.op))
        return {Outcome::Refused, std::nullopt};
    Bytes buf = packetHead('G', 'R');
    appendPoint(buf, params.at);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Read Pixel: " + FormatByteList(buf, iBytesWritten));
    std::uint8_t b0 = 0;
    ReadPixelResult result;
    result.color = ReadColorReply(ctx.port, ctx.clock, ctx.op, &b0);
    result.outcome = result.color && b0 == kAck ? Outcome::Done : Outcome::Failed;
    return result;
}

} // namespace tavrel
