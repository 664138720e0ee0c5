#include "commands/Command.h"

namespace tavrel {

int sendPacket(CommandContext& ctx, const Bytes& buf, bool discardFirst)
{
    if (discardFirst)
        ctx.port.discardInput();
    return ctx.port.write(buf.data(), static_cast<int>(buf.size()));
}

Bytes packetHead(char group, char operation)
{
    return Bytes{126, static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(operation)};
}

} // namespace tavrel
