/*
 * Sends a rectangle as a flags byte and two corner points, twelve bytes in all, once both corners
 * pass the bounds check.
 */
#include "commands/display/DrawRectangle.h"

namespace tavrel {

CommandResult drawRectangle(const RectangleParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (!checkBounds({params.p1, params.p2}, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('D', 'R');
    buf.push_back(optionFlags(params.fill, params.fillBackground));
    // The corners go out in the order given; they are not sorted here.
    appendPoint(buf, params.p1);
    appendPoint(buf, params.p2);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Draw Rectangle: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
