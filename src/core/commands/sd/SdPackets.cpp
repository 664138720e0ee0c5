/*
 * Holds the name checks, packet building and send-and-reply ending that the card commands share.
 */
#include "commands/sd/SdPackets.h"

#include "commands/SendableText.h"
#include "protocol/Text.h"

namespace tavrel {

bool isLongSdName(const std::string& name)
{
    return characterCount(name) > kSdNameMax;
}

bool refuseLongSdName(const std::string& name, Operator& op)
{
    // A name of acceptable length must still pass the character check, whose verdict is returned.
    if (!isLongSdName(name))
        return refuseUnsendableCharacter(name, op);
    op.message("Long filenames are not supported at this time.");
    return true;
}

void appendName(Bytes& buf, const std::string& name)
{
    const Bytes text = textToBytes(name);
    buf.insert(buf.end(), text.begin(), text.end());
    buf.push_back(0);
}

// For 'E' and "A.B" the packet is 126, 83, 69, 65, 46, 66, 0.
Bytes namedPacket(char operation, const std::string& name)
{
    Bytes buf = packetHead('S', operation);
    appendName(buf, name);
    return buf;
}

Answer sendWrappedAndReply(CommandContext& ctx, const std::string& label, const Bytes& buf)
{
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus(wrappedLog(label, buf, iBytesWritten));
    return ReadAnswer(ctx.port, ctx.clock, ctx.op);
}

} // namespace tavrel
