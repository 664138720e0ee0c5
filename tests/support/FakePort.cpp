/*
 * Simulates a serial port whose waiting is done by moving a virtual clock. Fed bytes queue up by
 * arrival time, and read() takes them while they fall within a deadline that is updated as bytes
 * arrive. write() records what it accepts and then calls the responder, which can feed an answer
 * for the next read().
 */
#include "FakePort.h"

#include "serial/Timeouts.h"

#include <algorithm>

namespace tavrel::test {

void FakePort::feedAt(std::int64_t atMs, const Bytes& bytes, int gapMs)
{
    std::int64_t t = atMs;
    for (const std::uint8_t b : bytes) {
        m_incoming.push_back({t, b});
        t += gapMs;
    }
    // Keeps the queue ordered by time for read() and discardInput(), which look only at its front.
    // The sort is stable so that bytes due at the same millisecond keep their feeding order.
    std::stable_sort(m_incoming.begin(), m_incoming.end(),
                     [](const Arrival& a, const Arrival& b) { return a.atMs < b.atMs; });
}

void FakePort::feed(const Bytes& bytes, int delayMs, int gapMs)
{
    feedAt(m_clock.nowMs() + delayMs, bytes, gapMs);
}

int FakePort::write(const std::uint8_t* data, int n)
{
    if (m_hungUp || n <= 0)
        return 0;
    const int accepted = m_writeLimit >= 0 ? std::min(n, m_writeLimit) : n;
    Bytes bytes(data, data + accepted);
    m_writes.push_back({m_clock.nowMs(), bytes});
    m_written += static_cast<std::size_t>(accepted);
    if (m_line)
        m_line->sent(accepted);
    if (accepted < n)
        m_clock.pause(static_cast<int>(Timeouts::writeTotal(n))); // a stalled write waits it out
    if (m_responder && accepted > 0)
        m_responder(*this, bytes);
    return accepted;
}

int FakePort::read(std::uint8_t* buf, int n)
{
    if (n <= 0)
        return 0;
    ReadDeadline deadline(m_clock.nowMs(), n);
    int got = 0;
    while (got < n) {
        if (m_incoming.empty() || m_incoming.front().atMs > deadline.deadline()) {
            if (m_hungUp)
                break; // a dead line answers at once
            // Nothing more arrives in time, so the clock moves to the deadline as a real wait
            // would, and the bytes read so far are returned.
            m_clock.advanceTo(deadline.deadline());
            break;
        }
        m_clock.advanceTo(m_incoming.front().atMs);
        buf[got++] = m_incoming.front().byte;
        m_incoming.pop_front();
        deadline.byteArrived(m_clock.nowMs());
    }
    return got;
}

bool FakePort::drain()
{
    bool drained = !m_hungUp;
    if (m_drainStalls) {
        m_clock.pause(static_cast<int>(Timeouts::writeTotal(1)));
        drained = false;
    } else if (m_line && drained) {
        m_line->drain();
    }
    // Recorded last, so the time includes any wait above.
    m_drains.push_back({m_clock.nowUs(), m_written});
    return drained;
}

void FakePort::discardInput()
{
    ++m_discards;
    // Bytes due later stay queued, as they have not arrived yet.
    while (!m_incoming.empty() && m_incoming.front().atMs <= m_clock.nowMs())
        m_incoming.pop_front();
}

Bytes FakePort::written() const
{
    Bytes all;
    for (const Write& w : m_writes)
        all.insert(all.end(), w.bytes.begin(), w.bytes.end());
    return all;
}

} // namespace tavrel::test
