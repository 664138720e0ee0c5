#pragma once

#include "protocol/Operator.h"
#include "serial/Port.h"
#include "serial/PortOpener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {

// The opener of every port text: network ports, the emulator, and else the
// platform's serial device (openDevicePort).
[[nodiscard]] std::unique_ptr<Port> openPort(const std::string& portText,
                                             const std::string& baudText, OpenError& error);
// The console's opener: as openPort, and an emulator it starts opens its
// window beside `beside` ("X,Y,W,H" on the screen: the console's window).
[[nodiscard]] std::unique_ptr<Port> openPortBeside(const std::string& portText,
                                                   const std::string& baudText,
                                                   const std::string& beside, OpenError& error);
// The same, but "emulator" starts the emulator without its window (the command line).
[[nodiscard]] std::unique_ptr<Port> openPortHeadless(const std::string& portText,
                                                     const std::string& baudText, OpenError& error);

// The same opener, with options for an emulator it starts (see EmulatorPort::open).
PortOpener headlessOpener(std::vector<std::string> emulatorOptions);

// The platform's serial device (a terminal; a COM port), each platform's in a
// file of its own (OpenPort_posix.cpp, OpenPort_win.cpp).
[[nodiscard]] std::unique_ptr<Port> openDevicePort(const std::string& portText,
                                                   const std::string& baudText, OpenError& error);

// The status text for a failed open: the step's own words, then the cause on
// a line of its own.
std::string openErrorText(const OpenError& error);

// What the main window keeps about its port.
class SerialLink {
public:
    // What the window offers at start: the first serial port on the platform
    // the console was made for ("COM5" on Windows), the module emulator
    // elsewhere. Defined beside the platform's openDevicePort.
    static const char* const kDefaultPort;
    // What a serial port is called on the platform, for help texts: "a device
    // path", "a COM port (COM1, COM5...)". Defined beside kDefaultPort.
    static const char* const kDevicePortKind;
    static constexpr const char* kDefaultBaud = "115200";

    explicit SerialLink(PortOpener opener = openPort);

    const std::string& portText() const { return m_portText; }
    const std::string& baudText() const { return m_baudText; }
    void setTexts(const std::string& portText, const std::string& baudText);
    // Port text, ", ", baud text: shown by the window's static 1005.
    std::string displayText() const { return m_portText + ", " + m_baudText; }
    bool isOpen() const { return m_open; }
    bool holdsPort() const { return m_held != nullptr; }

    // Opens and configures the port of the two texts. On failure the reason
    // is already in the status window, no port is held, and it returns false.
    [[nodiscard]] bool OpenComPort(Operator& op);
    // Puts the port's own settings back and closes it ("Serial Port Closed.");
    // with no port held it only clears the open flag.
    void CloseComPort(Operator& op);
    // Open Port once the port and rate are chosen: OpenComPort, then
    // "COM Port open successful." and the open flag on success.
    bool openAndReport(Operator& op);

    // The port commands use: the open one, or one that reports 0 and nothing.
    Port& port() { return m_held ? *m_held : m_none; }

    // How the line stands when a command has ended.
    enum class LineEnd {
        Open,           // still open (or no port was held)
        ClosedAtFarEnd, // the far end closed it: said once, and closed here
        InUse,          // a network port closed before it sent a byte, within the
                        // first command: it serves another program
    };
    // Called when each command ends. When the far end has closed the line,
    // one line saying so is appended to the status window and this side
    // closes (the open flag goes); later commands run as with no port open.
    LineEnd afterCommand(Operator& op);

private:
    PortOpener m_opener;
    std::string m_portText;
    std::string m_baudText = kDefaultBaud;
    bool m_open = false;
    int m_commandsEnded = 0; // since the port was opened
    std::unique_ptr<Port> m_held;
    NoPort m_none;
};

} // namespace tavrel
