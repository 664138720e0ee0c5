#include "commands/sd/SdDisplayCommands.h"

#include "commands/sd/SdPackets.h"
#include "protocol/Numbers.h"

namespace tavrel {

Outcome showBitmap(const ShowBitmapParams& params, CommandContext& ctx)
{
    if (refuseLongSdName(params.filename, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('S', 'B');
    appendSixteen(buf, textToLong(params.x));
    appendSixteen(buf, textToLong(params.y));
    appendName(buf, params.filename);
    return sendWrappedAndReply(ctx, "Show Windows Bitmap from SD card: ", buf);
}

Outcome runProgram(const SdFileParams& params, CommandContext& ctx)
{
    if (refuseLongSdName(params.filename, ctx.op))
        return Outcome::Refused;
    return sendWrappedAndReply(
        ctx, "Run binary program from SD card: ", namedPacket('X', params.filename));
}

Outcome printScreen(const SdFileParams& params, CommandContext& ctx)
{
    if (refuseLongSdName(params.filename, ctx.op))
        return Outcome::Refused;
    return sendWrappedAndReply(
        ctx, "Print screen to Windows Bmp on SD: ", namedPacket('P', params.filename));
}

} // namespace tavrel
