/*
 * Sends one circle as a ten-byte packet, but only when its centre lies on the screen.
 */
#include "commands/display/DrawCircle.h"

#include "protocol/Numbers.h"

namespace tavrel {

CommandResult drawCircle(const CircleParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (!checkBounds({params.centre}, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('D', 'C');
    // Both options set give 1 + 2 = 3, neither gives 0; the byte is sent in every case.
    buf.push_back(optionFlags(params.solid, params.fillBackground));
    appendPoint(buf, params.centre);
    appendSixteen(buf, params.radius);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Draw Circle: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
