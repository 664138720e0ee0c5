#pragma once

#include "serial/FdPort.h"

#include <memory>
#include <string>
#include <termios.h>

namespace tavrel {

// A serial device (or pseudo-terminal) opened for exclusive use: raw 8N1 at
// the chosen rate. The settings the device had at open are put back at close.
class PosixPort : public FdPort {
public:
    // Opens `path` at the rate given as decimal text. On failure returns null
    // and says in `error` which step failed and why.
    static std::unique_ptr<PosixPort> open(const std::string& path, const std::string& baudText,
                                           OpenError& error);
    ~PosixPort() override;

    void discardInput() override;

    // The terminal's rate mapped from a decimal rate; nullopt-like false when the
    // platform has no such rate.
    static bool speedFor(long baud, speed_t& speed);

private:
    PosixPort() = default;
    void restoreAndClose();
    termios m_saved{};
    bool m_haveSaved = false;
};

} // namespace tavrel
