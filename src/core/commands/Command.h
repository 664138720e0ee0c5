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

// Writes n bytes in one write and waits until they have left the PC, so that
// whatever follows (a reply read, a pause, the next acknowledgement) counts
// from the last byte on the wire. Returns the count the port accepted;
// `drained` is false when the bytes did not leave (a stalled or dead line).
[[nodiscard]] int writeOut(Port& port, const std::uint8_t* data, int n, bool& drained);

// Writes a whole packet in one write, discarding unread input first when the
// command asks for it, and waits until it has left the PC; returns the count
// the port accepted (iBytesWritten). A command never retries a write or
// completes a short one.
[[nodiscard]] int sendPacket(CommandContext& ctx, const Bytes& buf, bool discardFirst);
[[nodiscard]] int sendPacket(CommandContext& ctx, const Bytes& buf, bool discardFirst,
                             bool& drained);

// The head bytes of every packet: 126 ('~'), the group letter, the operation letter.
Bytes packetHead(char group, char operation);

} // namespace tavrel
