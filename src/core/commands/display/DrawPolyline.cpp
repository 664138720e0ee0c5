#include "commands/display/DrawPolyline.h"

#include "protocol/Numbers.h"

namespace tavrel {

Outcome drawPolyline(const PolylineParams& params, CommandContext& ctx)
{
    const auto n = static_cast<std::int32_t>(params.vertices.size());
    if (n < kMinVertices || n > kMaxVertices)
        return Outcome::Refused;
    if (!checkBounds(params.vertices, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('D', 'P');
    buf.push_back(byteArg(n));
    for (const Point& p : params.vertices)
        appendPoint(buf, p);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(commaBlankLog("Draw Polyline: ", buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
