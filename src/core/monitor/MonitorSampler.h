#pragma once

#include "commands/Command.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavrel {

// What the monitor watches: ADC channels (0 spare, 1 to 3 the accelerometer's
// X, Y and Z), the free pins P16 to P23 or not, and how often.
struct MonitorChoice {
    std::vector<int> channels; // ascending, each once
    bool pins = false;
    std::int64_t intervalMs = 0; // 0: as fast as the line allows

    bool empty() const { return channels.empty() && !pins; }
};

// One sample: each chosen channel's value and the pins' levels (bit 0 is
// P16), or nothing where the read failed.
struct MonitorSample {
    std::int64_t elapsedMs = 0; // since the monitor started, when the sample began
    std::array<std::optional<int>, 4> adc{};
    std::optional<std::uint8_t> pins;
};

// When a run ends by itself: after `count` samples, or once `durationMs` has
// passed since the start; 0 for no such limit.
struct MonitorLimit {
    std::uint64_t count = 0;
    std::int64_t durationMs = 0;
};

enum class MonitorEnd { Done, Stopped, LineClosed };

// Samples through the Read ADC and Get Pin Status packets, one request at a
// time: discard unread input, write the packet, read its whole answer. A read
// ADC counts when both data bytes and then 6 came; the pins when 6 and then
// their byte came. Anything else (nothing, too little, another status byte)
// is a failed read: counted, and left empty in the sample, never a value.
// The status window is not touched; the port's own trace shows the traffic.
class MonitorSampler {
public:
    MonitorSampler(CommandContext& ctx, MonitorChoice choice);

    // Samples until the limit, a stop (asked before each sample and while
    // waiting for the next) or a closed line; each sample goes to onSample.
    MonitorEnd run(const MonitorLimit& limit, const std::function<bool()>& stop,
                   const std::function<void(const MonitorSample&)>& onSample);

    MonitorSample sample();

    const MonitorChoice& choice() const { return m_choice; }
    std::uint64_t samples() const { return m_samples; }
    std::uint64_t failedReads() const { return m_failedReads; }
    std::int64_t elapsedMs() const { return m_ctx.clock.nowMs() - m_startMs; }

private:
    std::optional<int> readChannel(int channel);
    std::optional<std::uint8_t> readPins();
    // Pauses until dueMs in short steps; false when a stop came meanwhile.
    bool waitUntil(std::int64_t dueMs, const std::function<bool()>& stop);

    CommandContext& m_ctx;
    MonitorChoice m_choice;
    std::int64_t m_startMs;
    std::uint64_t m_samples = 0;
    std::uint64_t m_failedReads = 0;
};

// "Monitor: 120 samples, 2 failed reads." for the status window.
std::string monitorCountsText(std::uint64_t samples, std::uint64_t failedReads);

} // namespace tavrel
