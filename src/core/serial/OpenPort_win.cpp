#include "serial/SerialLink.h"
#include "serial/TcpPort.h"
#include "serial/WinPort.h"

namespace tavrel {

const char* const SerialLink::kDefaultPort = "COM5";

namespace {

const char* const kEmulatorName = "emulator";

std::unique_ptr<Port> openEmulator(OpenError& error)
{
    error = {OpenStep::Create,
             "The built-in module emulator runs on Linux only; start tavrel-emulator there "
             "and reach it through a COM port or socket://HOST:PORT."};
    return nullptr;
}

} // namespace

std::unique_ptr<Port> openPort(const std::string& portText, const std::string& baudText,
                               OpenError& error)
{
    if (TcpPort::isTcpName(portText))
        return TcpPort::open(portText, error);
    if (portText == kEmulatorName)
        return openEmulator(error);
    return WinPort::open(portText, baudText, error);
}

std::unique_ptr<Port> openPortHeadless(const std::string& portText, const std::string& baudText,
                                       OpenError& error)
{
    return openPort(portText, baudText, error);
}

} // namespace tavrel
