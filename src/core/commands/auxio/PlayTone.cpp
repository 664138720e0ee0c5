#include "commands/auxio/PlayTone.h"

#include "protocol/Numbers.h"

namespace tavrel {

Bytes playTonePacket(const ToneParams& params)
{
    Bytes buf = packetHead('A', 'T');
    appendSixteen(buf, textToLong(params.frequency));
    appendSixteen(buf, textToLong(params.duration));
    buf.push_back(byteArg(textToLong(params.attenuation)));
    return buf;
}

Outcome playTone(const ToneParams& params, CommandContext& ctx)
{
    const Bytes buf = playTonePacket(params);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("PlayTone: " + FormatByteList(buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
