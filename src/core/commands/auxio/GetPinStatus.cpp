/*
 * Asks for the levels of eight pins and reads a two-byte answer, the status and then the levels.
 */
#include "commands/auxio/GetPinStatus.h"

#include <array>

namespace tavrel {

std::string pinLevelDigits(std::uint8_t levels)
{
    std::string digits;
    // Counts down so that the highest bit comes first: 5 gives "00000101".
    for (int bit = 7; bit >= 0; --bit)
        digits += ((levels >> bit) & 1) != 0 ? '1' : '0';
    return digits;
}

CommandResult getPinStatus(CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    const Bytes buf = packetHead('A', 'G');
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Get Pin State: " + FormatByteList(buf, iBytesWritten));
    const Answer status = ReadAnswer(ctx.port, ctx.clock, ctx.op);

    // The whole answer is the status byte, then the levels.
    std::uint8_t levels = 0;
    const int got = ctx.port.read(&levels, 1);
    const std::array<std::uint8_t, 2> whole{status.status.value_or(0), levels};
    const bool complete = status.status && got == 1;
    // An incomplete answer is judged on the status byte alone, with a count of 1 if it came and 0
    // if not, out of 2 expected.
    rec.result().answer = complete ? status : readAnswer(whole.data(), status.status ? 1 : 0, 2, 0);
    if (got != 1) {
        ctx.op.message("Invalid data. Operation aborted.");
        return rec.finish(Outcome::Failed);
    }
    rec.result().values.pins = levels;
    ctx.op.message("Current status of Pins 23..16 is: " + pinLevelDigits(levels));
    // The levels are already recorded, so a result can hold pins without being Done.
    return rec.finish(outcomeOf(status.kind));
}

} // namespace tavrel
