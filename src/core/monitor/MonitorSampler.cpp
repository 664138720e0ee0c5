#include "monitor/MonitorSampler.h"

#include "commands/auxio/ReadAdc.h"

#include <algorithm>
#include <string>

namespace tavrel {

namespace {

// The longest pause between two looks at a stop request.
constexpr std::int64_t kStopLookMs = 20;

} // namespace

MonitorSampler::MonitorSampler(CommandContext& ctx, MonitorChoice choice)
    : m_ctx(ctx), m_choice(std::move(choice)), m_startMs(ctx.clock.nowMs())
{
}

std::optional<int> MonitorSampler::readChannel(int channel)
{
    // A request that did not go out gets no answer: a failed read below.
    (void)sendPacket(m_ctx, readAdcPacket(AdcParams{channel}), true);
    std::array<std::uint8_t, 3> answer{};
    const int got = m_ctx.port.read(answer.data(), 3);
    if (readAnswer(answer.data(), got, 3, 2).kind != AnswerKind::Ack) {
        ++m_failedReads;
        return std::nullopt;
    }
    return answer[0] + 256 * answer[1];
}

std::optional<std::uint8_t> MonitorSampler::readPins()
{
    // A request that did not go out gets no answer: a failed read below.
    (void)sendPacket(m_ctx, packetHead('A', 'G'), true);
    std::array<std::uint8_t, 2> answer{};
    const int got = m_ctx.port.read(answer.data(), 2);
    if (readAnswer(answer.data(), got, 2, 0).kind != AnswerKind::Ack) {
        ++m_failedReads;
        return std::nullopt;
    }
    return answer[1];
}

MonitorSample MonitorSampler::sample()
{
    MonitorSample s;
    s.elapsedMs = elapsedMs();
    for (const int channel : m_choice.channels) {
        if (channel >= 0 && channel < 4)
            s.adc[static_cast<std::size_t>(channel)] = readChannel(channel);
    }
    if (m_choice.pins)
        s.pins = readPins();
    ++m_samples;
    return s;
}

bool MonitorSampler::waitUntil(std::int64_t dueMs, const std::function<bool()>& stop)
{
    for (;;) {
        if (stop())
            return false;
        const std::int64_t left = dueMs - m_ctx.clock.nowMs();
        if (left <= 0)
            return true;
        m_ctx.clock.pause(static_cast<int>(std::min(left, kStopLookMs)));
    }
}

MonitorEnd MonitorSampler::run(const MonitorLimit& limit, const std::function<bool()>& stop,
                               const std::function<void(const MonitorSample&)>& onSample)
{
    m_startMs = m_ctx.clock.nowMs();
    std::int64_t due = m_startMs;
    for (;;) {
        if (limit.count != 0 && m_samples >= limit.count)
            return MonitorEnd::Done;
        if (!waitUntil(due, stop))
            return MonitorEnd::Stopped;
        if (limit.durationMs != 0 && elapsedMs() >= limit.durationMs)
            return MonitorEnd::Done;
        if (m_ctx.port.disconnected())
            return MonitorEnd::LineClosed;
        const std::uint64_t samples = m_samples;
        const std::uint64_t failedReads = m_failedReads;
        const MonitorSample s = sample();
        if (m_ctx.port.disconnected()) { // what came before the line closed is not a sample
            m_samples = samples;         // nor counted as one
            m_failedReads = failedReads;
            return MonitorEnd::LineClosed;
        }
        onSample(s);
        // Due one interval after this sample began: a late sample moves the
        // next one on, so samples never bunch up to catch up.
        due = m_startMs + s.elapsedMs + m_choice.intervalMs;
    }
}

std::string monitorCountsText(std::uint64_t samples, std::uint64_t failedReads)
{
    return "Monitor: " + std::to_string(samples) + (samples == 1 ? " sample, " : " samples, ") +
           std::to_string(failedReads) + (failedReads == 1 ? " failed read." : " failed reads.");
}

} // namespace tavrel
