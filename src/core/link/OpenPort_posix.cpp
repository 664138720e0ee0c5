/*
 * The POSIX side of port opening: names that openPortBeside() does not recognise reach PosixPort,
 * and the default port is the emulator, not a device.
 */
#include "emulatorlink/EmulatorPort.h"
#include "link/SerialLink.h"
#include "serial/PosixPort.h"

namespace tavrel {

const char* const SerialLink::kDefaultPort = EmulatorPort::kName;
const char* const SerialLink::kDevicePortKind = "a device path (/dev/ttyUSB0)";

std::unique_ptr<Port> openDevicePort(const std::string& portText, const std::string& baudText,
                                     OpenError& error)
{
    return PosixPort::open(portText, baudText, error);
}

} // namespace tavrel
