#include "commands/display/DrawRectangle.h"

namespace tavrel {

Outcome drawRectangle(const RectangleParams& params, CommandContext& ctx)
{
    if (!checkBounds({params.p1, params.p2}, ctx.op))
        return Outcome::Refused;
    Bytes buf = packetHead('D', 'R');
    buf.push_back(optionFlags(params.fill, params.fillBackground));
    appendPoint(buf, params.p1);
    appendPoint(buf, params.p2);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Draw Rectangle: " + FormatByteList(buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
