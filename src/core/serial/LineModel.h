#pragma once

#include "serial/Clock.h"

#include <cstdint>

namespace tavrel {

// A UART at a given rate, kept as arithmetic where the kernel keeps no account
// of what is still on its way (a pseudo-terminal, a network port whose far end
// is a serial line). A byte is 10 bits (start, eight data bits, stop), so at
// 115200 baud it takes 86.8 us. Bytes handed to an idle line start at once;
// bytes handed to a busy one queue behind those still going out. drain() waits
// on the clock until the last of them has left.
class LineModel {
public:
    static constexpr int kBitsPerByte = 10;

    // A rate of 0 or less is a line without a rate: it is always idle.
    LineModel(Clock& clock, long baud) : m_clock(clock), m_baud(baud) {}

    // n bytes accepted by a write that began at startUs on the clock.
    void sent(std::int64_t n, std::int64_t startUs);
    // n bytes accepted just now.
    void sent(std::int64_t n) { sent(n, m_clock.nowUs()); }

    // When the last byte handed over has left, in microseconds on the clock.
    std::int64_t idleAtUs() const;
    // Waits until the line is idle.
    void drain();

    long baud() const { return m_baud; }
    Clock& clock() const { return m_clock; }

    // The time n bytes take on a line at `baud`, rounded up to whole microseconds.
    static std::int64_t lineTimeUs(std::int64_t n, long baud);

private:
    Clock& m_clock;
    long m_baud;
    // The line has been busy since m_busySinceUs with m_bytes bytes: kept as a
    // count rather than a sum of rounded byte times, so nothing drifts.
    std::int64_t m_busySinceUs = 0;
    std::int64_t m_bytes = 0;
};

} // namespace tavrel
