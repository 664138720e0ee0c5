/*
 * Supplies the Windows half of SerialLink: its default port texts, and a device opener that hands
 * both texts and the error to WinPort.
 */
#include "link/SerialLink.h"
#include "serial/WinPort.h"

namespace tavrel {

const char* const SerialLink::kDefaultPort = "COM5";
const char* const SerialLink::kDevicePortKind = "a COM port (COM1, COM5...)";

std::unique_ptr<Port> openDevicePort(const std::string& portText, const std::string& baudText,
                                     OpenError& error)
{
    return WinPort::open(portText, baudText, error);
}

} // namespace tavrel
