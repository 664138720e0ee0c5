/*
 * Works out when a line falls idle from its rate and the bytes handed to it.
 */
#include "serial/LineModel.h"

namespace tavrel {

std::int64_t LineModel::lineTimeUs(std::int64_t n, long baud)
{
    if (baud <= 0 || n <= 0)
        return 0;
    const std::int64_t bits = n * kBitsPerByte;
    // Adding baud - 1 rounds up: one byte at 115200 is 10,000,000 / 115200 = 86.8, returned as 87.
    return (bits * 1'000'000 + baud - 1) / baud;
}

std::int64_t LineModel::idleAtUs() const
{
    return m_busySinceUs + lineTimeUs(m_bytes, m_baud);
}

void LineModel::sent(std::int64_t n, std::int64_t startUs)
{
    if (n <= 0 || m_baud <= 0)
        return;
    if (startUs >= idleAtUs()) {
        // An idle line starts the first byte at once.
        m_busySinceUs = startUs;
        m_bytes = 0;
    }
    m_bytes += n;
}

void LineModel::drain()
{
    m_clock.pauseUs(idleAtUs() - m_clock.nowUs());
}

} // namespace tavrel
