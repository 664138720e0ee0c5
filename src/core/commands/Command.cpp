/*
 * Builds packet heads and sends packets: both sendPacket forms end in writeOut, which writes once
 * and then drains.
 */
#include "commands/Command.h"

namespace tavrel {

int writeOut(Port& port, const std::uint8_t* data, int n, bool& drained)
{
    const int accepted = port.write(data, n);
    // Drains after a short write too, so `drained` alone does not show that all n bytes were
    // accepted.
    drained = port.drain();
    return accepted;
}

int sendPacket(CommandContext& ctx, const Bytes& buf, bool discardFirst, bool& drained)
{
    if (discardFirst)
        ctx.port.discardInput();
    return writeOut(ctx.port, buf.data(), static_cast<int>(buf.size()), drained);
}

int sendPacket(CommandContext& ctx, const Bytes& buf, bool discardFirst)
{
    bool drained = false;
    return sendPacket(ctx, buf, discardFirst, drained);
}

Bytes packetHead(char group, char operation)
{
    return Bytes{126, static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(operation)};
}

} // namespace tavrel
