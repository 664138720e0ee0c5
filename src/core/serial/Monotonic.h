#pragma once

#include <cstdint>

namespace tavrel {

// The machine's monotonic clock: a count since some fixed start, never set
// back, not moved by a change of the wall clock. Every time-out, pace and
// timestamp measured on the line reads its "now" here (or through a Clock,
// which tests make virtual). On Linux it is CLOCK_MONOTONIC.
std::int64_t monotonicNs();

inline std::int64_t monotonicUs()
{
    return monotonicNs() / 1'000;
}

inline std::int64_t monotonicMs()
{
    return monotonicNs() / 1'000'000;
}

} // namespace tavrel
