/*
 * Sends one point as a seven-byte packet after the bounds check, and passes on the module's
 * answer.
 */
#include "commands/display/SetPixel.h"

namespace tavrel {

CommandResult setPixel(const PixelParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (!checkBounds({params.at}, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('D', 'S');
    appendPoint(buf, params.at);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    // The 5 covers the three head bytes and the two of x.
    ctx.op.setStatus(fixedLog("Set Pixel: ", buf, 5, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
