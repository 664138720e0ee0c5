#pragma once

#include <cstdint>

namespace tavrel {

// The fixed time-outs of an open port, in milliseconds. Every wait of every
// command is bounded by them, so a silent module never hangs the console.
struct Timeouts {
    static constexpr int kReadInterval = 200; // more than this between two bytes ends a read
    static constexpr int kReadPerByte = 100;
    static constexpr int kReadConstant = 500;
    static constexpr int kWritePerByte = 10;
    static constexpr int kWriteConstant = 50;

    // A read of n bytes gives up this long after it began: 600 ms for one byte.
    static constexpr std::int64_t readTotal(std::int64_t n)
    {
        return kReadConstant + kReadPerByte * n;
    }
    // A write of n bytes gives up this long after it began.
    static constexpr std::int64_t writeTotal(std::int64_t n)
    {
        return kWriteConstant + kWritePerByte * n;
    }
};

// The end of a read under the time-out rule: the total deadline, pulled in to
// the interval deadline once the first byte has arrived.
class ReadDeadline {
public:
    ReadDeadline(std::int64_t startMs, std::int64_t n) : m_total(startMs + Timeouts::readTotal(n))
    {
    }
    // A byte arrived at nowMs: the next must follow within the interval.
    void byteArrived(std::int64_t nowMs) { m_interval = nowMs + Timeouts::kReadInterval; }
    std::int64_t deadline() const
    {
        return m_interval >= 0 && m_interval < m_total ? m_interval : m_total;
    }
    std::int64_t remaining(std::int64_t nowMs) const
    {
        const std::int64_t left = deadline() - nowMs;
        return left > 0 ? left : 0;
    }

private:
    std::int64_t m_total;
    std::int64_t m_interval = -1;
};

} // namespace tavrel
