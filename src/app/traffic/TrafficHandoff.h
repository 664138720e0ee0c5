#pragma once

#include "traffic/TrafficLog.h"

#include <mutex>
#include <vector>

namespace tavrel {

// Carries the traffic a command records on its own thread over to the log
// the window shows, which only the window's thread touches: record() may be
// called from any thread, deliver() on the window's.
class TrafficHandoff : public TrafficSink {
public:
    explicit TrafficHandoff(TrafficLog& log) : m_log(log) {}

    void record(const TrafficChunk& chunk) override;
    // Moves what was recorded since the last call into the log, in order.
    void deliver();

private:
    TrafficLog& m_log;
    std::mutex m_mutex;
    std::vector<TrafficChunk> m_pending;
};

} // namespace tavrel
