/*
 * Holds bytes in one queue per direction and releases them as the clock passed in allows.
 * received() and answered() fill the queues, takeIncoming() and takeOutgoing() empty them, and
 * each direction's Pace moves its own m_freeAt on by one byte time per byte released. Nothing here
 * runs a timer: nextDueNs() and wakeNs() tell the caller when to come back.
 */
#include "lines/LineConditions.h"

#include <algorithm>

namespace tavrel::emulator {

namespace {

// Rounded down: 9600 baud gives 1,041,666 ns. The 0 for no rate is what Pace takes as unpaced.
std::int64_t byteTimeNs(long baud)
{
    // 8N1: a start bit, eight data bits and a stop bit.
    return baud > 0 ? 10'000'000'000LL / baud : 0;
}

} // namespace

void LineConditions::Pace::queued(bool wasEmpty, std::int64_t nowNs)
{
    // A byte that finds the line idle starts at once; one behind others waits its turn.
    if (wasEmpty)
        m_freeAt = std::max(m_freeAt, nowNs);
}

std::size_t LineConditions::Pace::allow(std::size_t waiting, std::int64_t nowNs)
{
    if (m_byteNs == 0)
        return waiting;
    // m_freeAt may lie ahead of now, as after a delayed answer; a negative difference would become
    // a huge count in the cast below.
    if (nowNs <= m_freeAt)
        return 0;
    // Only whole byte times count and the remainder carries over: at 1,000,000 ns a byte, with
    // m_freeAt 0 and now 3,500,000, three of five waiting bytes go and m_freeAt becomes 3,000,000.
    const auto done = static_cast<std::size_t>((nowNs - m_freeAt) / m_byteNs);
    const std::size_t n = std::min(waiting, done);
    m_freeAt += static_cast<std::int64_t>(n) * m_byteNs;
    return n;
}

LineConditions::LineConditions(long baud, Fault fault)
    : m_fault(fault), m_baud(baud), m_inPace(byteTimeNs(baud)), m_outPace(byteTimeNs(baud)),
      m_random(std::random_device{}())
{
}

void LineConditions::setBaud(long baud)
{
    // Repeating the current rate must not restart the pacing: a new Pace forgets when the line was
    // last busy.
    if (baud == m_baud)
        return;
    m_baud = baud;
    m_inPace = Pace(byteTimeNs(baud));
    m_outPace = Pace(byteTimeNs(baud));
}

void LineConditions::received(const std::vector<std::uint8_t>& bytes, std::int64_t nowNs)
{
    if (bytes.empty())
        return;
    m_inPace.queued(m_in.empty(), nowNs);
    m_in.insert(m_in.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> LineConditions::takeIncoming(std::int64_t nowNs)
{
    const std::size_t n = m_inPace.allow(m_in.size(), nowNs);
    if (n > 0)
        m_takenThroughNs = m_inPace.paced() ? m_inPace.freeAt() : nowNs;
    std::vector<std::uint8_t> out(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(n));
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

void LineConditions::answered(const std::uint8_t* data, std::size_t n, std::int64_t nowNs)
{
    if (m_fault.kind == Fault::Kind::Silent || n == 0)
        return;
    // A Slow value of 200 makes the whole answer due 200,000,000 ns from now, and an idle line
    // starts pacing at that moment.
    const std::int64_t due =
        m_fault.kind == Fault::Kind::Slow ? nowNs + m_fault.value * 1'000'000 : nowNs;
    // Garbage never happens to look like an acknowledgement or a refusal.
    std::uniform_int_distribution<int> pick(0, 253);
    m_outPace.queued(m_out.empty(), due);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t byte = data[i];
        if (m_fault.kind == Fault::Kind::Garbage) {
            int v = pick(m_random);
            v += v >= 6 ? 1 : 0;
            v += v >= 15 ? 1 : 0;
            byte = static_cast<std::uint8_t>(v);
        }
        m_out.push_back({byte, due});
    }
}

std::vector<std::uint8_t> LineConditions::takeOutgoing(std::int64_t nowNs)
{
    std::size_t ready = 0;
    // Stops at the first byte not yet due, so a later one never overtakes it.
    while (ready < m_out.size() && m_out[ready].dueNs <= nowNs)
        ++ready;
    const std::size_t n = m_outPace.allow(ready, nowNs);
    std::vector<std::uint8_t> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(m_out[i].byte);
    m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

std::int64_t LineConditions::nextDueNs() const
{
    std::int64_t next = kNever;
    if (!m_in.empty())
        next = std::min(next, m_inPace.nextNs());
    if (!m_out.empty())
        next = std::min(next, std::max(m_out.front().dueNs, m_outPace.nextNs()));
    return next;
}

std::int64_t LineConditions::wakeNs(std::int64_t nowNs, std::int64_t batchNs) const
{
    // With now 0 and a batch of 5: next 1 and last 3 give 3, next 1 and last 20 give 5, next 8 and
    // last 20 give 8.
    const auto wake = [nowNs, batchNs](std::int64_t nextNs, std::int64_t lastNs) {
        return std::max(nextNs, std::min(lastNs, nowNs + batchNs));
    };
    std::int64_t next = kNever;
    if (!m_in.empty())
        next = std::min(next, wake(m_inPace.nextNs(), m_inPace.lastNs(m_in.size())));
    if (!m_out.empty()) {
        const std::int64_t first = std::max(m_out.front().dueNs, m_outPace.nextNs());
        const std::int64_t last = std::max(m_out.back().dueNs, m_outPace.lastNs(m_out.size()));
        next = std::min(next, wake(first, last));
    }
    return next;
}

} // namespace tavrel::emulator
