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
    // How drain() learns that the bytes written have left.
    enum class DrainBy {
        Auto,      // the line model on a pseudo-terminal, the terminal's own account elsewhere
        Terminal,  // the terminal's own account (tcdrain); a pseudo-terminal keeps none
        LineModel, // the line model at the chosen rate
    };

    // Opens `path` at the rate given as decimal text. On failure returns null
    // and says in `error` which step failed and why. The line model, where
    // there is one, is timed on `clock` (the port's own steady clock when null).
    [[nodiscard]] static std::unique_ptr<PosixPort>
    open(const std::string& path, const std::string& baudText, OpenError& error,
         DrainBy drainBy = DrainBy::Auto, Clock* clock = nullptr);
    ~PosixPort() override;

    void discardInput() override;
    // tcdrain on a terminal, bounded: false when the bytes queued did not leave
    // within one write time-out beyond their line time. The line model otherwise.
    [[nodiscard]] bool drain() override;

    // The terminal's rate mapped from a decimal rate; nullopt-like false when the
    // platform has no such rate.
    static bool speedFor(long baud, speed_t& speed);

private:
    PosixPort() = default;
    void restoreAndClose();
    bool drainTerminal();
    long m_baud = 0;
    termios m_saved{};
    bool m_haveSaved = false;
};

} // namespace tavrel
