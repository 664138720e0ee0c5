#include "commands/display/SetColor.h"

namespace tavrel {

namespace {

Outcome sendColor(char operation, const std::string& label, ColorRef color, CommandContext& ctx)
{
    Bytes buf = packetHead('G', operation);
    const Bytes rgb = pickerColorBytes(color);
    buf.insert(buf.end(), rgb.begin(), rgb.end());
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(fixedLog(label, buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace

Bytes pickerColorBytes(ColorRef color)
{
    return Bytes{redOf(color), greenOf(color), blueOf(color)};
}

Outcome setBackgroundColor(const ColorParams& params, CommandContext& ctx)
{
    return sendColor('B', "Set Background Color: ", params.color, ctx);
}

Outcome setForegroundColor(const ColorParams& params, CommandContext& ctx)
{
    return sendColor('F', "Set Foreground Color: ", params.color, ctx);
}

} // namespace tavrel
