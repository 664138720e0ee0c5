#include "commands/display/ClearScreen.h"

namespace tavrel {

Outcome clearScreen(CommandContext& ctx)
{
    const Bytes buf = packetHead('G', 'E');
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(fixedLog("Erase Screen: ", buf, iBytesWritten));
    return outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
