/*
 * Drives a serial line through the CommApi it is given and puts the driver's settings back at
 * close. open() works in a fixed order: device, queues, saved state, new state, time-outs, purge.
 * Once the handle is open, a failing step just returns, and the destructor undoes what was done so
 * far. read() and write() make one driver call each and treat a short count as a reason to ask
 * whether the line still answers. The answer is shared in m_gone: once it is set, transfers return
 * 0, drain() returns false and closing leaves the settings alone.
 */
#include "serial/WinPort.h"

#include "files/WidePath.h"
#include "protocol/Numbers.h"
#include "serial/Timeouts.h"

#include <cwctype>

namespace tavrel {

namespace {

std::string createCause(const std::string& portText, DWORD err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
        return "There is no port " + portText + " on this computer.";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return kPortInUse;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return portText + " is not a valid port name.";
    case ERROR_NOT_READY:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_GEN_FAILURE:
        return "The device does not answer; it may have been unplugged.";
    default:
        return "Windows refused to open " + portText + " (error " + std::to_string(err) + ").";
    }
}

// The length test demands at least one digit after the prefix, and the letters match in either
// case. "com12" passes; "COM", "COM3:" and a name that already has the device prefix do not, so
// deviceName() hands those on unchanged.
bool isBareComName(const std::wstring& name)
{
    if (name.size() < 4 || std::towupper(name[0]) != L'C' || std::towupper(name[1]) != L'O' ||
        std::towupper(name[2]) != L'M')
        return false;
    for (std::size_t i = 3; i < name.size(); ++i)
        if (name[i] < L'0' || name[i] > L'9')
            return false;
    return true;
}

} // namespace

COMMTIMEOUTS WinPort::timeouts()
{
    COMMTIMEOUTS t{};
    // Windows gives a transfer the multiplier times the bytes asked for, plus the constant: a read
    // of 10 bytes ends after at most 100 * 10 + 500 = 1500 ms, a write of 10 after 150 ms.
    t.ReadIntervalTimeout = Timeouts::kReadInterval;
    t.ReadTotalTimeoutMultiplier = Timeouts::kReadPerByte;
    t.ReadTotalTimeoutConstant = Timeouts::kReadConstant;
    t.WriteTotalTimeoutMultiplier = Timeouts::kWritePerByte;
    t.WriteTotalTimeoutConstant = Timeouts::kWriteConstant;
    return t;
}

std::wstring WinPort::deviceName(const std::string& portText)
{
    const std::wstring name = wideFromUtf8(portText);
    return isBareComName(name) ? L"\\\\.\\" + name : name;
}

std::unique_ptr<WinPort> WinPort::open(const std::string& portText, const std::string& baudText,
                                       OpenError& error, CommApi& api)
{
    error = {};
    if (portText.empty()) {
        error = {OpenStep::Create, "No port name was given."};
        return nullptr;
    }
    const HANDLE handle = api.openDevice(deviceName(portText));
    if (handle == INVALID_HANDLE_VALUE) {
        error = {OpenStep::Create, createCause(portText, api.lastError())};
        return nullptr;
    }
    // From here the port owns the handle, so no later return may close it by hand.
    std::unique_ptr<WinPort> port(new WinPort(api, handle));
    if (!api.setupComm(handle, kQueueSize, kQueueSize)) {
        error = {OpenStep::Setup, "The driver refused queues of 10000 bytes."};
        return nullptr; // destroying the port closes the handle
    }
    if (!api.getCommState(handle, port->m_saved)) {
        error = {OpenStep::GetState, portText + " is not a serial port."};
        return nullptr;
    }
    // Set only once m_saved holds the driver's answer; without this flag a failed open would write
    // a zeroed DCB to the device on closing.
    port->m_haveSaved = true;
    DCB& dcb = port->m_working;
    // Starting from the saved state keeps every field not set below as the driver had it.
    dcb = port->m_saved;
    const long baud = textToLong(baudText);
    // A negative number becomes 0 here; cast directly, -1 would turn into a rate of 4294967295.
    dcb.BaudRate = baud > 0 ? static_cast<DWORD>(baud) : 0;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    // A line error (framing, overrun, parity) must not stop every later
    // transfer until someone clears it: the console never would.
    dcb.fAbortOnError = FALSE;
    if (!api.setCommState(handle, dcb)) {
        error = {OpenStep::SetState, "The port refused the rate " + baudText +
                                         " with 8 data bits, "
                                         "no parity and one stop bit."};
        return nullptr;
    }
    if (!api.setCommTimeouts(handle, timeouts())) {
        error = {OpenStep::Timeouts, "The driver refused the read and write time-outs."};
        return nullptr;
    }
    // Bytes that came in before the port was set up are thrown away, so the first read does not
    // take them for an answer.
    api.purgeComm(handle, PURGE_RXCLEAR);
    return port;
}

WinPort::~WinPort()
{
    restoreAndClose();
}

void WinPort::restoreAndClose()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return;
    // A line that is gone is not asked to take its settings back, but its handle must still be
    // closed.
    if (m_haveSaved && !m_gone)
        m_api.setCommState(m_handle, m_saved); // the result does not matter at close
    m_api.closeHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}

// m_gone only ever goes from false to true, so a line once lost stays lost for this object.
// Callers may ignore the result, because the flag carries it.
bool WinPort::lineStillThere()
{
    DWORD errors = 0;
    COMSTAT status{};
    if (!m_api.clearCommError(m_handle, errors, status))
        m_gone = true;
    return !m_gone;
}

int WinPort::read(std::uint8_t* buf, int n)
{
    if (n <= 0 || m_gone)
        return 0;
    DWORD got = 0;
    const BOOL ok = m_api.readFile(m_handle, buf, static_cast<DWORD>(n), got);
    // A short read is a time-out, or a line that went away: the driver says
    // which (Wine reports a vanished terminal only this way).
    if (!ok || got < static_cast<DWORD>(n))
        lineStillThere();
    // Bytes that arrived before a time-out or failure are still handed over: 3 of 10 returns 3. A
    // result of 0 alone does not tell silence from a lost line; disconnected() does.
    return static_cast<int>(got);
}

int WinPort::write(const std::uint8_t* data, int n)
{
    if (n <= 0 || m_gone)
        return 0;
    DWORD sent = 0;
    const BOOL ok = m_api.writeFile(m_handle, data, static_cast<DWORD>(n), sent);
    if (!ok || sent < static_cast<DWORD>(n))
        lineStillThere();
    return static_cast<int>(sent);
}

bool WinPort::drain()
{
    if (m_gone)
        return false;
    // The bytes still in the driver's transmit queue go out at the line's
    // pace; waiting for the queue to empty is waiting for them to be on the
    // wire, bounded by the write time-out for what was queued.
    std::int64_t until = -1;
    for (;;) {
        DWORD errors = 0;
        COMSTAT status{};
        if (!m_api.clearCommError(m_handle, errors, status)) {
            m_gone = true;
            return false;
        }
        if (status.cbOutQue == 0)
            return true;
        const std::int64_t now = m_api.nowMs();
        // The deadline is fixed on the first pass that finds bytes queued and never moved: 100
        // bytes give 50 + 10 * 100 = 1050 ms.
        if (until < 0)
            until = now + Timeouts::writeTotal(status.cbOutQue);
        if (now >= until)
            return false;
        m_api.sleep(kDrainPollMs);
    }
}

void WinPort::discardInput()
{
    if (!m_gone)
        m_api.purgeComm(m_handle, PURGE_RXCLEAR);
}

} // namespace tavrel
