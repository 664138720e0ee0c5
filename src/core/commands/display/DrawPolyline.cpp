/*
 * Sends a list of vertices as one packet whose length follows from its count byte.
 */
#include "commands/display/DrawPolyline.h"

#include "protocol/Numbers.h"

namespace tavrel {

CommandResult drawPolyline(const PolylineParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    const auto n = static_cast<std::int32_t>(params.vertices.size());
    // Tested before the points, so a wrong count is refused here without a bounds report.
    if (n < kMinVertices || n > kMaxVertices)
        return rec.finish(Outcome::Refused);
    if (!checkBounds(params.vertices, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('D', 'P');
    // With n = 3 the packet is 4 + 4 * 3 = 16 bytes long.
    buf.push_back(byteArg(n));
    for (const Point& p : params.vertices)
        appendPoint(buf, p);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(commaBlankLog("Draw Polyline: ", buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
