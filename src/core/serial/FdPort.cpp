/*
 * Runs timed reads and writes by alternating a bounded wait with a non-blocking transfer. Received
 * bytes pass through heard(), which keeps the opening words, and accepted bytes go to the line
 * model, if there is one, for drain() to wait on. The times of the first write and of the hang-up
 * are kept so that an early close can be told from a later one.
 */
#include "serial/FdPort.h"

#include "serial/FdIo.h"
#include "serial/Timeouts.h"

namespace tavrel {

using fdio::Outcome;

int FdPort::read(std::uint8_t* buf, int n)
{
    if (n <= 0 || disconnected())
        return 0;
    ReadDeadline deadline(monotonicMs(), n);
    int got = 0;
    while (got < n) {
        // The deadline is asked for on each pass because byteArrived() may have moved it.
        const unsigned ready = fdio::waitFor(m_fd, false, deadline.deadline());
        if (ready == 0)
            break; // time-out
        // Data goes before the hang-up bits, so bytes left by a closing peer are still delivered.
        if (ready & fdio::kReadable) {
            const fdio::Transfer r =
                fdio::readSome(m_fd, buf + got, static_cast<std::size_t>(n - got));
            if (r.outcome == Outcome::Moved) {
                heard(buf + got, r.count);
                got += static_cast<int>(r.count);
                deadline.byteArrived(monotonicMs());
                continue;
            }
            if (r.outcome == Outcome::Interrupted || r.outcome == Outcome::WouldBlock)
                continue;
            markHungUp(); // end of file, or a dead line
            break;
        }
        // A hang-up or an error without data left to read.
        markHungUp();
        break;
    }
    return got;
}

int FdPort::write(const std::uint8_t* data, int n)
{
    if (n <= 0 || disconnected())
        return 0;
    // Bytes that find the line idle start when the write begins, not when it returns.
    const std::int64_t startUs = m_line ? clock().nowUs() : 0;
    const std::int64_t until = monotonicMs() + Timeouts::writeTotal(n);
    if (m_firstWriteMs < 0)
        m_firstWriteMs = monotonicMs();
    bool hungUp = false;
    const int sent = fdio::writeUntil(m_fd, data, n, until, hungUp);
    if (hungUp)
        markHungUp();
    if (m_line)
        m_line->sent(sent, startUs);
    return sent;
}

bool FdPort::drain()
{
    if (disconnected())
        return false;
    if (m_line)
        m_line->drain();
    return !disconnected();
}

void FdPort::modelLine(long baud, Clock* clock)
{
    m_clock = clock;
    // m_clock must be set by now, since clock() reads it to choose the model's clock.
    m_line = baud > 0 ? std::make_unique<LineModel>(this->clock(), baud) : nullptr;
}

void FdPort::markHungUp()
{
    if (!m_hungUp)
        m_hungUpMs = monotonicMs();
    m_hungUp = true;
}

void FdPort::heard(const std::uint8_t* bytes, std::size_t n)
{
    m_heard = true;
    for (std::size_t i = 0; i < n && m_firstWords.size() < kFirstWordsMax; ++i)
        m_firstWords += static_cast<char>(bytes[i]);
}

bool FdPort::closedSoonAfterFirstWrite(std::int64_t windowMs) const
{
    // A line that hung up with nothing written counts too. With a first write at 1000 ms, a
    // hang-up found at 1300 and a window of 500, 300 <= 500 gives true.
    return m_hungUp && (m_firstWriteMs < 0 || m_hungUpMs - m_firstWriteMs <= windowMs);
}

void FdPort::drainInput()
{
    if (disconnected())
        return;
    std::uint8_t scratch[4096];
    for (;;) {
        const fdio::Transfer r = fdio::readSome(m_fd, scratch, sizeof scratch);
        if (r.outcome == Outcome::Moved)
            heard(scratch, r.count);
        if (r.outcome == Outcome::Moved || r.outcome == Outcome::Interrupted)
            continue;
        if (r.outcome == Outcome::HangUp)
            markHungUp();
        return;
    }
}

} // namespace tavrel
