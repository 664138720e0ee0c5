#include "commands/display/DeviceInfo.h"

#include "commands/Stop.h"

namespace tavrel {

namespace {

// Closes a text the limit cut short, so the operator knows more was sent.
const char* const kCutNote = "\r\n[Text cut: more than 65536 characters received.]";

} // namespace

IdentityText readIdentityText(Port& port, Operator* op)
{
    IdentityText identity;
    for (;;) {
        if (op && identity.text.size() % kStopCheckBytes == 0 && op->stopRequested()) {
            identity.stopped = true;
            return identity;
        }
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

CommandResult getDeviceInfo(const DeviceInfoParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    Bytes buf = packetHead('G', 'I');
    buf.push_back(params.repeat ? 1 : 0);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus(fixedLog("Get Info: ", buf, 2, iBytesWritten));
    IdentityText identity = readIdentityText(ctx.port, &ctx.op);
    if (identity.stopped)
        return rec.finish(endStopped(ctx, stoppedText(identity.text.size())));
    if (identity.cut)
        identity.text += kCutNote;
    rec.result().values.identity = identity.text;
    ctx.op.showText("Device Info:", identity.text);
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
