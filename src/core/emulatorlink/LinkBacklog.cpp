/*
 * Estimates the unread bytes from one moment, m_idleAtUs, which writes push on and unread compares
 * with now.
 */
#include "emulatorlink/LinkBacklog.h"

#include "serial/LineModel.h"

#include <algorithm>

namespace tavrel {

void LinkBacklog::written(std::int64_t n, std::int64_t startUs, std::int64_t endUs)
{
    if (n <= 0 || m_baud <= 0)
        return;
    // A write to a busy link queues behind the earlier bytes; one to an idle link counts from its
    // own start.
    m_idleAtUs = std::max(m_idleAtUs, startUs) + LineModel::lineTimeUs(n, m_baud);
    // Once the write has returned, no more than m_heldAtMost bytes can wait.
    m_idleAtUs = std::min(m_idleAtUs, endUs + LineModel::lineTimeUs(m_heldAtMost, m_baud));
}

long LinkBacklog::unread(std::int64_t nowUs) const
{
    const std::int64_t leftUs = m_idleAtUs - nowUs;
    if (leftUs <= 0 || m_baud <= 0)
        return 0;
    constexpr std::int64_t kUsPerByteAt1Baud = LineModel::kBitsPerByte * 1'000'000;
    // Rounded up, so a single microsecond left still counts as one byte.
    const std::int64_t bytes = (leftUs * m_baud + kUsPerByteAt1Baud - 1) / kUsPerByteAt1Baud;
    return static_cast<long>(std::min<std::int64_t>(bytes, m_heldAtMost));
}

} // namespace tavrel
