#include "commands/display/DrawTriangle.h"

namespace tavrel {

Outcome drawTriangle(const TriangleParams& params, CommandContext& ctx)
{
    if (!checkBounds({params.p1, params.p2, params.p3}, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('D', 'T');
    buf.push_back(optionFlags(params.solid, params.fillBackground));
    appendPoint(buf, params.p1);
    appendPoint(buf, params.p2);
    appendPoint(buf, params.p3);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Draw Triangle: " + FormatByteList(buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
