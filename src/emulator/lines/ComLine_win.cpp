#include "lines/ComLine.h"

#include "serial/WinPort.h"

#include <QWinEventNotifier>
#include <algorithm>
#include <windows.h>

namespace tavrel::emulator {

namespace {

HANDLE handleOf(void* handle)
{
    return static_cast<HANDLE>(handle);
}

std::string openCause(DWORD err)
{
    if (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION)
        return "in use by another program";
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
        return "no such port";
    return "system error " + std::to_string(err);
}

// 8N1 at `baud`, no flow control, the module's side ready (DTR and RTS on);
// reads return at once with what has arrived, writes give up after a while
// when the other end holds them back; the port reports a received character.
bool configure(HANDLE port, long baud)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::SetupComm(port, 16384, 16384) || !::GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.fBinary = TRUE;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD; // with both totals 0: return at once
    timeouts.WriteTotalTimeoutConstant = 20;
    return ::SetCommState(port, &dcb) && ::SetCommTimeouts(port, &timeouts) &&
           ::SetCommMask(port, EV_RXCHAR) && ::PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
}

// One read or write on the port opened for overlapped use, waited for: with
// the time-outs above neither takes long. False when it failed.
template <typename Io> bool transfer(HANDLE port, Io io, DWORD& done)
{
    OVERLAPPED ov{};
    ov.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ov.hEvent)
        return false;
    bool ok = io(&ov) || ::GetLastError() == ERROR_IO_PENDING;
    ok = ok && ::GetOverlappedResult(port, &ov, &done, TRUE);
    ::CloseHandle(ov.hEvent);
    return ok;
}

} // namespace

ComLine::ComLine(void* handle, long baud) : m_handle(handle), m_baud(baud)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.start(ComPolling::interval(m_quietPolls));
    waitForCharacter();
}

ComLine::~ComLine()
{
    m_timer.stop();
    endEventWait();
    ::CloseHandle(handleOf(m_handle));
}

void ComLine::waitForCharacter()
{
    if (!m_event) {
        m_eventHandle = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!m_eventHandle)
            return; // the timer alone looks at the port
        m_event = std::make_unique<QWinEventNotifier>(m_eventHandle);
        QObject::connect(m_event.get(), &QWinEventNotifier::activated, [this] { characterCame(); });
        m_waitState = std::make_unique<OVERLAPPED>();
    }
    *m_waitState = OVERLAPPED{};
    m_waitState->hEvent = m_eventHandle;
    m_eventMask = 0;
    if (::WaitCommEvent(handleOf(m_handle), &m_eventMask, m_waitState.get())) {
        // It happened already: the notifier sees the event set.
        ::SetEvent(m_eventHandle);
        m_waiting = true;
    } else {
        m_waiting = ::GetLastError() == ERROR_IO_PENDING;
    }
    m_event->setEnabled(m_waiting);
}

void ComLine::characterCame()
{
    DWORD unused = 0;
    const bool signalled =
        ::GetOverlappedResult(handleOf(m_handle), m_waitState.get(), &unused, FALSE) &&
        (m_eventMask & EV_RXCHAR);
    ::ResetEvent(m_eventHandle);
    m_waiting = false;
    const bool moved = poll();
    if (signalled && moved) {
        m_eventsSeen = true;
        m_emptyWakeups = 0;
    } else if (++m_emptyWakeups >= kEmptyWakeups) {
        // A driver whose wait ends again and again with nothing to read
        // (Wine's, on a terminal) would make the wait a busy loop: the timer
        // alone looks at the port from now on.
        m_eventsSeen = false;
        m_event->setEnabled(false);
        return;
    }
    waitForCharacter();
}

void ComLine::endEventWait()
{
    m_event.reset();
    if (m_waiting) {
        ::CancelIoEx(handleOf(m_handle), m_waitState.get());
        m_waiting = false;
        // A wait the driver does not give back in time may still complete
        // into its state and event later: those are left to the process.
        if (::WaitForSingleObject(m_eventHandle, kCancelWaitMs) != WAIT_OBJECT_0) {
            (void)m_waitState.release();
            m_eventHandle = nullptr;
        }
    }
    if (m_eventHandle)
        ::CloseHandle(m_eventHandle);
    m_eventHandle = nullptr;
}

std::unique_ptr<ComLine> ComLine::create(const std::string& port, long baud, std::string& error)
{
    const long rate = baud > 0 ? baud : kDefaultBaud;
    const HANDLE handle =
        ::CreateFileW(WinPort::deviceName(port).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = "--com: " + port + ": " + openCause(::GetLastError());
        return nullptr;
    }
    if (!configure(handle, rate)) {
        error = "--com: " + port + " is not a serial port that runs at " + std::to_string(rate) +
                " baud, 8N1 (system error " + std::to_string(::GetLastError()) + ")";
        ::CloseHandle(handle);
        return nullptr;
    }
    return std::unique_ptr<ComLine>(new ComLine(handle, rate));
}

bool ComLine::poll()
{
    bool moved = false;
    while (m_held.size() < kHeld) {
        std::uint8_t chunk[kHeld];
        const HANDLE port = handleOf(m_handle);
        // Only what the driver holds already is asked for, so the read never
        // waits (Wine may keep an overlapped read pending until bytes come).
        DWORD errors = 0;
        COMSTAT stat{};
        if (!::ClearCommError(port, &errors, &stat) || stat.cbInQue == 0)
            break;
        const auto room =
            static_cast<DWORD>(std::min<std::size_t>(kHeld - m_held.size(), stat.cbInQue));
        DWORD got = 0;
        if (!transfer(
                port, [&](OVERLAPPED* ov) { return ::ReadFile(port, chunk, room, nullptr, ov); },
                got) ||
            got == 0)
            break;
        m_held.insert(m_held.end(), chunk, chunk + got);
        moved = true;
    }
    if (hasOutput())
        onWritable(); // what the port would not take at once

    if (moved)
        m_quietPolls = 0;
    else if (m_quietPolls < ComPolling::kBusyPolls + ComPolling::kRestAfterMs)
        ++m_quietPolls; // counted no further than the rest: it never overflows
    const int interval = ComPolling::interval(m_quietPolls, m_eventsSeen);
    if (m_timer.interval() != interval)
        m_timer.setInterval(interval);
    if (moved)
        wakeUp();
    return moved;
}

void ComLine::onReadable(std::vector<std::uint8_t>& in, std::size_t max)
{
    const std::size_t n = max < m_held.size() ? max : m_held.size();
    in.insert(in.end(), m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(n));
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(n));
}

long ComLine::writeSome(const std::uint8_t* data, std::size_t n)
{
    DWORD written = 0;
    const HANDLE port = handleOf(m_handle);
    const auto count = static_cast<DWORD>(n);
    if (!transfer(
            port, [&](OVERLAPPED* ov) { return ::WriteFile(port, data, count, nullptr, ov); },
            written))
        return -2;
    m_quietPolls = 0;
    return written > 0 ? static_cast<long>(written) : kWriteLater;
}

void ComLine::hangUp()
{
    dropOutput();
    m_held.clear();
    ::PurgeComm(handleOf(m_handle), PURGE_RXCLEAR | PURGE_TXCLEAR);
}

} // namespace tavrel::emulator
