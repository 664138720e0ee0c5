/*
 * Opens, watches and closes the one port the console holds. The opener given to the constructor
 * turns the stored texts into a port, or fills an OpenError that openErrorText words for the
 * status window. m_held owns the port, while m_open is a separate flag that openAndReport sets and
 * OpenComPort leaves alone. Call afterCommand once as each command ends, since its count tells the
 * first command from later ones.
 */
#include "link/SerialLink.h"

namespace tavrel {

std::string openErrorText(const OpenError& error)
{
    std::string text;
    switch (error.step) {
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
    // The old port goes before the opener runs, so the same device can be opened again; a failed
    // open leaves none held.
    m_held.reset();
    OpenError error;
    std::unique_ptr<Port> port = m_opener(m_portText, m_baudText, error);
    if (!port) {
        op.setStatus(openErrorText(error));
        return false;
    }
    port->discardInput();
    m_held = std::move(port);
    m_commandsEnded = 0;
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

SerialLink::LineEnd SerialLink::afterCommand(Operator& op)
{
    if (!m_held)
        return LineEnd::Open;
    // Counted even when the line is fine, so a close during the second command is never reported
    // as InUse.
    const bool first = m_commandsEnded++ == 0;
    if (!m_held->disconnected())
        return LineEnd::Open;
    const bool inUse = first && m_held->closedBeforeAnyByte();
    op.appendStatus(std::string("\r\n") + (inUse ? kPortInUse : kClosedAtFarEnd));
    m_held.reset(); // this side closes; "Serial Port Closed." would hide the news
    m_open = false;
    return inUse ? LineEnd::InUse : LineEnd::ClosedAtFarEnd;
}

void SerialLink::CloseComPort(Operator& op)
{
    m_open = false;
    if (!m_held)
        return;
    m_held.reset(); // the port puts its own settings back as it closes
    op.setStatus("Serial Port Closed.");
}

} // namespace tavrel
