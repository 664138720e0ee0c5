/*
 * Sends three corner points behind one flags byte; a single corner off the screen refuses the
 * whole triangle.
 */
#include "commands/display/DrawTriangle.h"

namespace tavrel {

CommandResult drawTriangle(const TriangleParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (!checkBounds({params.p1, params.p2, params.p3}, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('D', 'T');
    // The flags byte makes the length 3 + 1 + 3 * 4 = 16 bytes, whatever the options.
    buf.push_back(optionFlags(params.solid, params.fillBackground));
    appendPoint(buf, params.p1);
    appendPoint(buf, params.p2);
    appendPoint(buf, params.p3);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Draw Triangle: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
