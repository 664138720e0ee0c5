/*
 * Asks for one ADC channel and reads a three-byte answer in two steps, the value and then the
 * status. The bytes are gathered in one array so that the answer can be judged as a whole.
 */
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

CommandResult readAdc(const AdcParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    const Bytes buf = readAdcPacket(params);
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Read ADC: " + FormatByteList(buf, iBytesWritten));

    std::array<std::uint8_t, 3> data{}; // the value, low byte first, then the status byte
    const int iBytesRead = ctx.port.read(data.data(), 2);
    if (iBytesRead != 2) {
        ctx.op.message("Invalid data. Operation aborted.");
        // Judges what did arrive, 0 or 1 bytes, against the 3 expected with the status at index 2.
        rec.result().answer = readAnswer(data.data(), iBytesRead, 3, 2);
        return rec.finish(Outcome::Failed);
    }
    // Bytes 0x34, 0x12 give 52 + 256 * 18 = 4660.
    const int value = data[0] + 256 * data[1];
    // Recorded before the status is read, so the value stays in the result whatever the status
    // says.
    rec.result().values.adc = AdcReading{params.channel, value};
    ctx.op.message("Current value for ADC channel #" + std::to_string(params.channel) + " is " +
                   std::to_string(value));
    // The status byte has waited in the receive buffer while the box was open.
    const Answer status = ReadAnswer(ctx.port, ctx.clock, ctx.op);
    data[2] = status.status.value_or(0);
    // The count of 2 tells a missing status from a real 0 byte.
    return rec.answered(readAnswer(data.data(), status.status ? 3 : 2, 3, 2));
}

} // namespace tavrel
