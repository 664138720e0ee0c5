/*
 * Turns two end points into one packet and passes on the module's answer.
 */
#include "commands/display/DrawLine.h"

namespace tavrel {

CommandResult drawLine(const LineParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    // Checked before the packet is built, so a line with either end off the screen sends no bytes.
    if (!checkBounds({params.p1, params.p2}, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('D', 'L');
    appendPoint(buf, params.p1);
    appendPoint(buf, params.p2);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(fixedLog("Draw Line: ", buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
