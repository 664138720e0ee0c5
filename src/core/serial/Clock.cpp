/*
 * Implements the real clock on the shared monotonic counters and thread sleeps. Pauses of zero or
 * less return at once; others may last longer than asked.
 */
#include "serial/Clock.h"

#include "serial/Monotonic.h"

#include <chrono>
#include <thread>

namespace tavrel {

std::int64_t SteadyClock::nowMs() const
{
    return monotonicMs();
}

void SteadyClock::pause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t SteadyClock::nowUs() const
{
    return monotonicUs();
}

void SteadyClock::pauseUs(std::int64_t us)
{
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

} // namespace tavrel
