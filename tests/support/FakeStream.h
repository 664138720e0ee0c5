#pragma once

#include "FakePort.h"
#include "serial/ByteStream.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <utility>

namespace tavrel::test {

// A byte stream on a virtual clock: chunks arrive at given virtual times,
// and everything sent is recorded (and may be answered by a responder, to
// script a server). receive() moves the clock on instead of waiting.
class FakeStream : public ByteStream {
public:
    using Responder = std::function<void(FakeStream&, const Bytes&)>;

    explicit FakeStream(VirtualClock& clock) : m_clock(clock) {}

    // A chunk that arrives `delayMs` from now (after the chunks fed before it).
    void feed(Bytes bytes, int delayMs = 0)
    {
        std::int64_t at = m_clock.nowMs() + delayMs;
        if (!m_chunks.empty())
            at = std::max(at, m_chunks.back().first);
        m_chunks.emplace_back(at, std::move(bytes));
    }
    // The server closes the connection `delayMs` from now, after what was fed.
    void closeIn(int delayMs) { m_closeAtMs = m_clock.nowMs() + delayMs; }
    void respond(Responder r) { m_responder = std::move(r); }
    const Bytes& sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

    int send(const std::uint8_t* data, int n, std::int64_t) override
    {
        if (m_closed)
            return 0;
        const Bytes bytes(data, data + n);
        m_sent.insert(m_sent.end(), bytes.begin(), bytes.end());
        if (m_responder)
            m_responder(*this, bytes);
        return n;
    }
    int receive(std::uint8_t* buf, int n, std::int64_t untilMs) override
    {
        const std::int64_t until = std::max(untilMs, m_clock.nowMs());
        if (!m_chunks.empty() && m_chunks.front().first <= until) {
            m_clock.advanceTo(m_chunks.front().first);
            Bytes& chunk = m_chunks.front().second;
            const int moved = std::min(n, static_cast<int>(chunk.size()));
            std::copy_n(chunk.begin(), moved, buf);
            chunk.erase(chunk.begin(), chunk.begin() + moved);
            if (chunk.empty())
                m_chunks.pop_front();
            return moved;
        }
        if (m_chunks.empty() && m_closeAtMs <= until) {
            m_clock.advanceTo(m_closeAtMs);
            m_closed = true;
            return 0;
        }
        m_clock.advanceTo(until);
        return 0;
    }
    bool closed() const override { return m_closed; }
    std::int64_t nowMs() const override { return m_clock.nowMs(); }

private:
    VirtualClock& m_clock;
    std::deque<std::pair<std::int64_t, Bytes>> m_chunks;
    std::int64_t m_closeAtMs = std::numeric_limits<std::int64_t>::max();
    bool m_closed = false;
    Bytes m_sent;
    Responder m_responder;
};

} // namespace tavrel::test
