#include "commands/auxio/GetPinStatus.h"

namespace tavrel {

std::string pinLevelDigits(std::uint8_t levels)
{
    std::string digits;
    for (int bit = 7; bit >= 0; --bit)
        digits += ((levels >> bit) & 1) != 0 ? '1' : '0';
    return digits;
}

Outcome getPinStatus(CommandContext& ctx)
{
    const Bytes buf = packetHead('A', 'G');
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus("Get Pin State: " + FormatByteList(buf, iBytesWritten));
    const Outcome status = outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));

    std::uint8_t levels = 0;
    if (ctx.port.read(&levels, 1) != 1) {
        ctx.op.message("Invalid data. Operation aborted.");
        return Outcome::Failed;
    }
    ctx.op.message("Current status of Pins 23..16 is: " + pinLevelDigits(levels));
    return status;
}

} // namespace tavrel
