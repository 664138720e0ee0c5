#include "commands/display/SetPixel.h"

namespace tavrel {

Outcome setPixel(const PixelParams& params, CommandContext& ctx)
{
    if (!checkBounds({params.at}, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('D', 'S');
    appendPoint(buf, params.at);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus(fixedLog("Set Pixel: ", buf, 5, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
