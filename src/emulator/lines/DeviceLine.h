#pragma once

#include "EmulatorOptions.h"
#include "lines/Line.h"

#include <memory>
#include <string>

namespace tavrel::emulator {

// The lines that only some systems have, one file per platform: a
// pseudo-terminal (--pty) and a local socket (--local) on POSIX, a COM port
// (--com) on Windows. Sets `address` to where a client connects; null with
// the reason in `error`, also for a line this system does not have.
std::unique_ptr<Line> openDeviceLine(const EmulatorOptions& options, std::string& address,
                                     std::string& error);
// The control desk's line beside a local socket (--local) at `path`.
std::unique_ptr<Line> openLocalControlLine(const std::string& path, std::string& error);

} // namespace tavrel::emulator
