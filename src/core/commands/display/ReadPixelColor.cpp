/*
 * Asks the module for the colour of one point. The reply has its own four-byte form, so
 * ReadColorReply reads it instead of ReadAnswer and hands back both a colour and an Answer.
 */
#include "commands/display/ReadPixelColor.h"

#include <array>

namespace tavrel {

std::optional<ColorRef> ReadColorReply(Port& port, Clock& clock, Operator& op, Answer* answer)
{
    // The result line is appended to the status text found here, so the caller must log its packet
    // before calling.
    const std::string mess = op.status();
    clock.pause(1);
    std::array<std::uint8_t, 4> bytes{};
    const int iBytesRead = port.read(bytes.data(), 4);
    // Filled in before the length test, so the caller gets an answer for a short reply too.
    if (answer)
        *answer = readAnswer(bytes.data(), iBytesRead, 4, 0);
    if (iBytesRead != 4) {
        op.setStatus(mess + "\r\n> Invalid color response!");
        return std::nullopt;
    }
    op.setStatus(mess + "\r\n> Foreground color set to 24-bit color response: " +
                 std::to_string(bytes[0]) + ", " + std::to_string(bytes[1]) + ", " +
                 std::to_string(bytes[2]) + ", " + std::to_string(bytes[3]));
    return makeColor(bytes[1], bytes[2], bytes[3]);
}

CommandResult readPixelColor(const PixelParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (!checkBounds({params.at}, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('G', 'R');
    appendPoint(buf, params.at);
    // Unread input is discarded first; leftover bytes would otherwise be read as part of the
    // colour.
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Read Pixel: " + FormatByteList(buf, iBytesWritten));
    Answer answer;
    rec.result().values.pixel = ReadColorReply(ctx.port, ctx.clock, ctx.op, &answer);
    return rec.answered(answer);
}

} // namespace tavrel
