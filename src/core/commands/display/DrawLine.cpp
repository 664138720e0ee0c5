#include "commands/display/DrawLine.h"

namespace tavrel {

Outcome drawLine(const LineParams& params, CommandContext& ctx)
{
    if (!checkBounds({params.p1, params.p2}, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('D', 'L');
    appendPoint(buf, params.p1);
    appendPoint(buf, params.p2);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(fixedLog("Draw Line: ", buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
