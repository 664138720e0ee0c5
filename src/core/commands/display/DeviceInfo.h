#pragma once

#include "commands/CommandResult.h"

#include <cstddef>
#include <string>

namespace tavrel {

struct DeviceInfoParams {
    bool repeat = false; // Yes to "Repeat Device Info on Display?": the module shows it too
};

// The identity text is kept up to this many characters; a module that keeps
// sending cannot make it grow without bound. The rest is read and dropped.
constexpr std::size_t kMaxIdentityText = 64 * 1024;

struct IdentityText {
    std::string text;     // as the viewer shows it
    bool cut = false;     // the limit was reached before the text ended
    bool stopped = false; // the operator stopped the command part way
};

// Reads the identity text a byte at a time, each read under the port's
// time-out for one byte: 1 to 127 are its characters; a 0 byte, a byte of 128
// to 255 or a read that brings nothing ends it (the ending byte is not shown).
// Characters past kMaxIdentityText are read to the end and dropped.
// With an operator, it asks every kStopCheckBytes bytes whether to stop.
IdentityText readIdentityText(Port& port, Operator* op = nullptr);

// Get Device Info: 126, 71, 73 ('~', 'G', 'I'), repeat flag after discarding
// unread input; fixed log "Get Info: " with the first two bytes only; the
// identity text in the viewer titled "Device Info:"; then ReadReply. A stop
// while the text comes ends it with the count received, showing no viewer.
CommandResult getDeviceInfo(const DeviceInfoParams& params, CommandContext& ctx);

} // namespace tavrel
