#pragma once

#include <cstdint>

namespace tavrel {

// Time as the commands see it: a monotonic millisecond count and a pause.
// Tests pass a virtual clock, so no test waits on the real one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
    virtual void pause(int ms) = 0;
};

// The machine's monotonic clock.
class SteadyClock : public Clock {
public:
    std::int64_t nowMs() const override;
    void pause(int ms) override;
};

} // namespace tavrel
