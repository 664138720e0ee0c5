/*
 * Turns the options into a pseudo-terminal or a local socket line, the first winning when both are
 * asked for, and refuses anything else as a COM port request.
 */
#include "lines/DeviceLine.h"

#include "lines/LocalLine.h"
#include "lines/PtyLine.h"

namespace tavrel::emulator {

std::unique_ptr<Line> openDeviceLine(const EmulatorOptions& options, std::string& address,
                                     std::string& error)
{
    if (options.pty) {
        std::unique_ptr<PtyLine> pty = PtyLine::create(error);
        if (pty)
            address = pty->path();
        // Null when create() failed; `address` then stays as the caller left it.
        return pty;
    }
    if (!options.local.empty()) {
        std::unique_ptr<LocalLine> local = LocalLine::create(options.local, error);
        if (local)
            address = options.local;
        return local;
    }
    error = "--com: COM ports are Windows' own; here serve a pseudo-terminal with --pty";
    return nullptr;
}

std::unique_ptr<Line> openLocalControlLine(const std::string& path, std::string& error)
{
    // The client kind decides how the hello is read.
    return LocalLine::create(path, error, SocketLine::Client::Control);
}

} // namespace tavrel::emulator
