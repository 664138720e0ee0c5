#pragma once

#include <cstdint>

namespace tavrel {

// Time as the commands see it: a monotonic millisecond count and a pause.
// Tests pass a virtual clock, so no test waits on the real one.
// The microsecond forms serve the line model, where a byte at 115200 baud
// takes 87 us; a clock that keeps only milliseconds rounds a pause up.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
    virtual void pause(int ms) = 0;
    virtual std::int64_t nowUs() const { return nowMs() * 1000; }
    virtual void pauseUs(std::int64_t us)
    {
        if (us > 0)
            pause(static_cast<int>((us + 999) / 1000));
    }
};

// The machine's monotonic clock (monotonicMs and monotonicUs).
class SteadyClock : public Clock {
public:
    std::int64_t nowMs() const override;
    void pause(int ms) override;
    std::int64_t nowUs() const override;
    void pauseUs(std::int64_t us) override;
};

} // namespace tavrel
