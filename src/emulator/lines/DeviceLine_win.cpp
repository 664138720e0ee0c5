/*
 * Opens a COM port, and answers requests for the other device lines with an error naming an option
 * to use instead.
 */
#include "lines/DeviceLine.h"

#include "lines/ComLine.h"

namespace tavrel::emulator {

std::unique_ptr<Line> openDeviceLine(const EmulatorOptions& options, std::string& address,
                                     std::string& error)
{
    if (options.pty) {
        error = "--pty: Windows has no pseudo-terminals; serve a COM port with --com PORT "
                "(one end of a null-modem pair) or the local link with --local-tcp FILE";
        return nullptr;
    }
    // Without a port name the request is taken for --local; `options.local` is not looked at, so a
    // port name wins over it.
    if (options.com.empty()) {
        error = "--local: Windows has no local sockets here; use --local-tcp FILE";
        return nullptr;
    }
    // A rate of 0 or below becomes create()'s default.
    std::unique_ptr<ComLine> com = ComLine::create(options.com, options.baud, error);
    if (com)
        address = options.com;
    return com;
}

std::unique_ptr<Line> openLocalControlLine(const std::string& path, std::string& error)
{
    error = "--local: Windows has no local sockets here; use --local-tcp FILE (" + path + ")";
    return nullptr;
}

} // namespace tavrel::emulator
