#pragma once

#include "protocol/Operator.h"
#include "protocol/ReadReply.h"
#include "protocol/TransmitLog.h"
#include "serial/Clock.h"
#include "serial/Port.h"

namespace tavrel {

// What every command procedure works with: the line, the time, and the person.
struct CommandContext {
    Port& port;
    Clock& clock;
    Operator& op;
};

// Writes a whole packet in one write, discarding unread input first when the
// command asks for it; returns the count the port accepted (iBytesWritten).
// A command never retries a write or completes a short one.
int sendPacket(CommandContext& ctx, const Bytes& buf, bool discardFirst);

// The head bytes of every packet: 126 ('~'), the group letter, the operation letter.
Bytes packetHead(char group, char operation);

} // namespace tavrel
