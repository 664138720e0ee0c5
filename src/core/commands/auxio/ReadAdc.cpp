#include "commands/auxio/ReadAdc.h"

#include "protocol/Numbers.h"

#include <array>
#include <string>

namespace tavrel {

Bytes readAdcPacket(const AdcParams& params)
{
    Bytes buf = packetHead('A', 'A');
    buf.push_back(byteArg(params.channel));
    return buf;
}

Outcome readAdc(const AdcParams& params, CommandContext& ctx)
{
    const Bytes buf = readAdcPacket(params);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Read ADC: " + FormatByteList(buf, iBytesWritten));

    std::array<std::uint8_t, 2> data{};
    const int iBytesRead = ctx.port.read(data.data(), 2);
    if (iBytesRead != 2) {
        ctx.op.message("Invalid data. Operation aborted.");
        return Outcome::Failed;
    }
    const int value = data[0] + 256 * data[1];
    ctx.op.message("Current value for ADC channel #" + std::to_string(params.channel) + " is " +
                   std::to_string(value));
    // The status byte has waited in the receive buffer while the box was open.
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
