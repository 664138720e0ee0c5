/*
 * Sends a value for one DAC channel and ends as the module's status reply says.
 */
#include "commands/auxio/SetDac.h"

#include "protocol/Numbers.h"

namespace tavrel {

Bytes setDacPacket(const DacParams& params)
{
    Bytes buf = packetHead('A', 'D');
    buf.push_back(byteArg(params.channel));
    // The value takes two bytes even when it would fit in one, so the packet's length does not
    // vary.
    appendSixteen(buf, textToLong(params.value));
    return buf;
}

CommandResult setDac(const DacParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    const Bytes buf = setDacPacket(params);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Set DAC Channel: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
