/*
 * Chooses the kind of port from its name on Windows. A name TcpPort knows is opened as a socket,
 * the emulator's name gets an error that points to other ways in, and the rest goes to WinPort.
 * The other two openers forward to openPort(), so they behave the same here.
 */
#include "serial/EmulatorPort.h"
#include "serial/SerialLink.h"
#include "serial/TcpPort.h"
#include "serial/WinPort.h"

namespace tavrel {

const char* const SerialLink::kDefaultPort = "COM5";

namespace {

std::unique_ptr<Port> openEmulator(OpenError& error)
{
    error = {OpenStep::Create,
             "The built-in module emulator is not available on Windows yet; run tavrel-emulator "
             "on Linux and reach it through a COM port or socket://HOST:PORT."};
    return nullptr;
}

} // namespace

std::unique_ptr<Port> openPort(const std::string& portText, const std::string& baudText,
                               OpenError& error)
{
    if (TcpPort::isTcpName(portText))
        return TcpPort::open(portText, baudText, error);
    if (EmulatorPort::isEmulatorName(portText))
        return openEmulator(error);
    // The fallback comes last because it takes any text the two tests above did not claim.
    return WinPort::open(portText, baudText, error);
}

std::unique_ptr<Port> openPortBeside(const std::string& portText, const std::string& baudText,
                                     const std::string&, OpenError& error)
{
    return openPort(portText, baudText, error);
}

std::unique_ptr<Port> openPortHeadless(const std::string& portText, const std::string& baudText,
                                       OpenError& error)
{
    return openPort(portText, baudText, error);
}

} // namespace tavrel
