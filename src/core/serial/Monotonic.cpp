/*
 * Takes the count from steady_clock, which never runs backwards.
 */
#include "serial/Monotonic.h"

#include <chrono>

namespace tavrel {

std::int64_t monotonicNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace tavrel
