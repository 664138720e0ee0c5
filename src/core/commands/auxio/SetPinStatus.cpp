/*
 * Sends a pin's direction and state in one packet and ends as the module's status reply says.
 */
#include "commands/auxio/SetPinStatus.h"

#include "protocol/Numbers.h"

namespace tavrel {

Bytes setPinStatusPacket(const PinParams& params)
{
    Bytes buf = packetHead('A', 'S');
    // The three bytes carry no labels, so their order, pin, direction, state, is all that tells
    // them apart.
    buf.push_back(byteArg(params.pin));
    buf.push_back(byteArg(params.direction));
    buf.push_back(byteArg(params.state));
    return buf;
}

CommandResult setPinStatus(const PinParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    const Bytes buf = setPinStatusPacket(params);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Set Pin State: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
