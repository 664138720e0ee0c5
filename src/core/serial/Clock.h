#pragma once

#include <cstdint>

namespace tavrel {

// Time as the commands see it: a monotonic millisecond count and a pause.
// Tests pass a virtual clock, so no test waits on the real one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
    // The same count in microseconds, for the traffic's timestamps; a clock
    // that only counts milliseconds gives whole milliseconds.
    virtual std::int64_t nowUs() const { return nowMs() * 1000; }
    virtual void pause(int ms) = 0;
};

// The machine's monotonic clock.
class SteadyClock : public Clock {
public:
    std::int64_t nowMs() const override;
    std::int64_t nowUs() const override;
    void pause(int ms) override;
};

} // namespace tavrel
