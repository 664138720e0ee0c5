#pragma once

#include <cstdint>

namespace tavrel::emulator {

// When an emulator nobody uses should end: after limitMs with no client
// attached and no byte on the line. A limit of 0 never ends it. Time is
// passed in, in milliseconds of a monotonic clock.
class IdleWatch {
public:
    IdleWatch(std::int64_t limitMs, std::int64_t nowMs) : m_limitMs(limitMs), m_since(nowMs) {}

    // A client is attached, or bytes crossed the line: the idle time starts again.
    void used(std::int64_t nowMs) { m_since = nowMs; }
    bool expired(std::int64_t nowMs) const { return m_limitMs > 0 && nowMs - m_since >= m_limitMs; }

private:
    std::int64_t m_limitMs;
    std::int64_t m_since;
};

} // namespace tavrel::emulator
