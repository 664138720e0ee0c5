/*
 * Builds and sends the card commands that draw a bitmap, run a program or save the screen. Each
 * checks the name before building a packet, so a refusal sends nothing, and then leaves sending,
 * logging and reading the reply to sendWrappedAndReply. The recorder's context is used throughout,
 * and its result is what the caller gets.
 */
#include "commands/sd/SdDisplayCommands.h"

#include "commands/sd/SdPackets.h"
#include "protocol/Numbers.h"

namespace tavrel {

CommandResult showBitmap(const ShowBitmapParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (refuseLongSdName(params.filename, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('S', 'B');
    // The coordinates go before the name, whose terminating 0 closes the packet.
    appendSixteen(buf, textToLong(params.x));
    appendSixteen(buf, textToLong(params.y));
    appendName(buf, params.filename);
    return rec.answered(sendWrappedAndReply(ctx, "Show Windows Bitmap from SD card: ", buf));
}

CommandResult runProgram(const SdFileParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (refuseLongSdName(params.filename, ctx.op))
        return rec.finish(Outcome::Refused);
    return rec.answered(sendWrappedAndReply(
        ctx, "Run binary program from SD card: ", namedPacket('X', params.filename)));
}

CommandResult printScreen(const SdFileParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (refuseLongSdName(params.filename, ctx.op))
        return rec.finish(Outcome::Refused);
    return rec.answered(sendWrappedAndReply(
        ctx, "Print screen to Windows Bmp on SD: ", namedPacket('P', params.filename)));
}

} // namespace tavrel
