#pragma once

#include "serial/Port.h"

#include <memory>
#include <string>

namespace tavrel {

// The client's end of the local link to an emulator: a Port whose bytes go
// to the emulator's input buffer, plus the count of written bytes the
// emulator has not taken yet. One implementation per platform.
class LinkSocket : public Port {
public:
    enum class Status {
        Connected,
        Absent, // nobody serves the address (no socket, or a stale one)
        InUse,  // an emulator serves it, but it closed this client at once: it has one
        Failed  // anything else; the cause says what
    };
    struct Result {
        Status status = Status::Failed;
        std::unique_ptr<LinkSocket> socket;
        std::string cause;
    };

    // Connects to `address`, waits at most welcomeTimeoutMs for the emulator's
    // greeting, and says `baud` in the hello line. Only an emulator of this
    // same user is accepted.
    [[nodiscard]] static Result connect(const std::string& address, long baud,
                                        int welcomeTimeoutMs);
    // The same, as a control client of the emulator at the control address.
    [[nodiscard]] static Result connectControl(const std::string& address, int welcomeTimeoutMs);

    // Written bytes the emulator has not read yet; -1 when that cannot be told.
    virtual long unsentBytes() const = 0;
    // The emulator's process id.
    virtual long peerPid() const = 0;
};

} // namespace tavrel
