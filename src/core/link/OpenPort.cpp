/*
 * Chooses the kind of port from the form of its name. TCP, RFC 2217 and emulator names are tested
 * in that order, and anything else goes to openDevicePort(), which the platform supplies. The
 * headless variants differ only for emulator names.
 */
#include "emulatorlink/EmulatorPort.h"
#include "link/SerialLink.h"
#include "serial/Rfc2217Port.h"
#include "serial/TcpPort.h"

namespace tavrel {

std::unique_ptr<Port> openPort(const std::string& portText, const std::string& baudText,
                               OpenError& error)
{
    return openPortBeside(portText, baudText, {}, error);
}

std::unique_ptr<Port> openPortBeside(const std::string& portText, const std::string& baudText,
                                     const std::string& beside, OpenError& error)
{
    if (TcpPort::isTcpName(portText))
        return TcpPort::open(portText, baudText, error);
    if (Rfc2217Port::isRfc2217Name(portText))
        return Rfc2217Port::open(portText, baudText, error);
    // Only the emulator makes use of beside; the other kinds ignore it.
    if (EmulatorPort::isEmulatorName(portText))
        return EmulatorPort::open(portText, baudText, false, error, beside);
    return openDevicePort(portText, baudText, error);
}

PortOpener headlessOpener(std::vector<std::string> emulatorOptions)
{
    // The opener owns its options, so it can outlive the caller's list and be called repeatedly.
    return [options = std::move(emulatorOptions)](const std::string& portText,
                                                  const std::string& baudText,
                                                  OpenError& error) -> std::unique_ptr<Port> {
        // Must be caught before openPort(), which would open the emulator with the flag false and
        // without the options.
        if (EmulatorPort::isEmulatorName(portText))
            return EmulatorPort::open(portText, baudText, true, error, {}, options);
        return openPort(portText, baudText, error);
    };
}

std::unique_ptr<Port> openPortHeadless(const std::string& portText, const std::string& baudText,
                                       OpenError& error)
{
    if (EmulatorPort::isEmulatorName(portText))
        return EmulatorPort::open(portText, baudText, true, error);
    return openPort(portText, baudText, error);
}

} // namespace tavrel
