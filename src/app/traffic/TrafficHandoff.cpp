/*
 * Queues traffic chunks under a lock and replays them into the log in order.
 */
#include "traffic/TrafficHandoff.h"

namespace tavrel {

void TrafficHandoff::record(const TrafficChunk& chunk)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(chunk);
}

void TrafficHandoff::deliver()
{
    std::vector<TrafficChunk> taken;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        taken.swap(m_pending);
    }
    // Done outside the lock, so record() need not wait for the log.
    for (const TrafficChunk& chunk : taken)
        m_log.record(chunk);
}

} // namespace tavrel
