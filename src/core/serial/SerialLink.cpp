/*
 * Turns a port's name into the kind of port that serves it, and keeps the one port in use. The
 * texts given to setTexts() take effect at the next OpenComPort(), which opens through m_opener,
 * drops old input and takes ownership in m_held. A failed open reaches the operator as the text
 * built by openErrorText().
 */
#include "serial/SerialLink.h"

#include "serial/EmulatorPort.h"
#include "serial/PosixPort.h"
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
    // Names with a known form are tested first, because PosixPort is given whatever is left.
    if (TcpPort::isTcpName(portText))
        return TcpPort::open(portText, baudText, error);
    if (EmulatorPort::isEmulatorName(portText))
        return EmulatorPort::open(portText, baudText, false, error, beside);
    return PosixPort::open(portText, baudText, error);
}

std::unique_ptr<Port> openPortHeadless(const std::string& portText, const std::string& baudText,
                                       OpenError& error)
{
    if (EmulatorPort::isEmulatorName(portText))
        return EmulatorPort::open(portText, baudText, true, error);
    return openPort(portText, baudText, error);
}

std::string openErrorText(const OpenError& error)
{
    std::string text;
    switch (error.step) {
    // A failure that names no step still gets a first line.
    case OpenStep::None:
    case OpenStep::Create:
        text = "Error Creating Com Port Interface.";
        break;
    case OpenStep::Setup:
        text = "Error Setting up Com Port";
        break;
    case OpenStep::GetState:
        text = "Error Getting Port State.";
        break;
    case OpenStep::SetState:
        text = "Error Setting Port State.";
        break;
    case OpenStep::Timeouts:
        text = "Error Setting Port Timeouts";
        break;
    }
    if (!error.cause.empty())
        text += "\r\n" + error.cause;
    return text;
}

SerialLink::SerialLink(PortOpener opener) : m_opener(std::move(opener)), m_portText(kDefaultPort) {}

void SerialLink::setTexts(const std::string& portText, const std::string& baudText)
{
    m_portText = portText;
    m_baudText = baudText;
}

bool SerialLink::OpenComPort(Operator& op)
{
    // The old port is let go before the new one is opened, so the same device can be opened again;
    // if the open fails, no port is held.
    m_held.reset();
    OpenError error;
    std::unique_ptr<Port> port = m_opener(m_portText, m_baudText, error);
    if (!port) {
        op.setStatus(openErrorText(error));
        return false;
    }
    // Bytes that arrived before now could otherwise be read as answers to the first command.
    port->discardInput();
    m_held = std::move(port);
    return true;
}

bool SerialLink::openAndReport(Operator& op)
{
    if (!OpenComPort(op))
        return false;
    op.setStatus("COM Port open successful.");
    m_open = true;
    return true;
}

void SerialLink::CloseComPort(Operator& op)
{
    m_open = false;
    // With nothing held there is nothing to report, so a second close leaves the status as it is.
    if (!m_held)
        return;
    m_held.reset(); // the port puts its own settings back as it closes
    op.setStatus("Serial Port Closed.");
}

} // namespace tavrel
