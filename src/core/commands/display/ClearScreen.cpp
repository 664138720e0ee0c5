/*
 * Sends the fixed three-byte erase packet and logs it before the reply is read; no parameter needs
 * checking first.
 */
#include "commands/display/ClearScreen.h"

namespace tavrel {

CommandResult clearScreen(CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    const Bytes buf = packetHead('G', 'E');
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(fixedLog("Erase Screen: ", buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
