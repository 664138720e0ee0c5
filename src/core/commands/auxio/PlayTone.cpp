/*
 * Builds the tone packet from the typed texts, sends it and ends as the module's status reply
 * says.
 */
#include "commands/auxio/PlayTone.h"

#include "protocol/Numbers.h"

namespace tavrel {

Bytes playTonePacket(const ToneParams& params)
{
    Bytes buf = packetHead('A', 'T');
    appendSixteen(buf, textToLong(params.frequency));
    appendSixteen(buf, textToLong(params.duration));
    // One byte only, the low eight bits: a typed 259 goes out as 3, with no message about it.
    buf.push_back(byteArg(textToLong(params.attenuation)));
    return buf;
}

CommandResult playTone(const ToneParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    const Bytes buf = playTonePacket(params);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("PlayTone: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
