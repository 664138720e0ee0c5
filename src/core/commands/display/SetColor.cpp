/*
 * Sets the background or foreground colour. Both commands share sendColor and differ only in the
 * operation letter and the log label.
 */
#include "commands/display/SetColor.h"

namespace tavrel {

namespace {

// The operation becomes the third packet byte, and three colour bytes follow: pure red as
// background goes out as 126, 71, 66, 255, 0, 0.
CommandResult sendColor(char operation, const std::string& label, ColorRef color,
                        CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    Bytes buf = packetHead('G', operation);
    const Bytes rgb = pickerColorBytes(color);
    buf.insert(buf.end(), rgb.begin(), rgb.end());
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(fixedLog(label, buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace

// Takes the colour apart through its accessors, so the packet order does not depend on how
// ColorRef stores it.
Bytes pickerColorBytes(ColorRef color)
{
    return Bytes{redOf(color), greenOf(color), blueOf(color)};
}

CommandResult setBackgroundColor(const ColorParams& params, CommandContext& ctx)
{
    return sendColor('B', "Set Background Color: ", params.color, ctx);
}

CommandResult setForegroundColor(const ColorParams& params, CommandContext& ctx)
{
    return sendColor('F', "Set Foreground Color: ", params.color, ctx);
}

} // namespace tavrel
