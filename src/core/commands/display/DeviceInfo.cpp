#include "commands/display/DeviceInfo.h"

namespace tavrel {

namespace {

// Closes a text the limit cut short, so the operator knows more was sent.
const char* const kCutNote = "\r\n[Text cut: more than 65536 characters received.]";

} // namespace

IdentityText readIdentityText(Port& port)
{
    IdentityText identity;
    for (;;) {
        std::uint8_t b = 0;
        if (port.read(&b, 1) != 1 || b == 0 || b > 127)
            return identity;
        // Past the limit the text is still read to its end, so its rest is
        // not taken for the status byte or for the answers of later commands.
        if (identity.text.size() >= kMaxIdentityText)
            identity.cut = true;
        else
            identity.text.push_back(static_cast<char>(b));
    }
}

Outcome getDeviceInfo(const DeviceInfoParams& params, CommandContext& ctx)
{
    Bytes buf = packetHead('G', 'I');
    buf.push_back(params.repeat ? 1 : 0);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus(fixedLog("Get Info: ", buf, 2, iBytesWritten));
    IdentityText identity = readIdentityText(ctx.port);
    if (identity.cut)
        identity.text += kCutNote;
    ctx.op.showText("Device Info:", identity.text);
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
