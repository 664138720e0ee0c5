/*
 * Keeps recent traffic in memory as lines of up to 16 bytes. record() first lets joinLast() top up
 * the newest line, puts the rest on new lines, then drops the oldest ones until the byte limit
 * holds. m_held must match the sum of the line counts, as both trimming and the totals rest on it.
 */
#include "traffic/TrafficLog.h"

namespace tavrel {

std::size_t TrafficLog::joinLast(const TrafficChunk& chunk)
{
    if (m_lines.empty() || chunk.bytes.empty())
        return 0;
    Line& last = m_lines.back();
    // The gap is measured from the previous chunk, not from the line's start, so a slow answer can
    // keep filling one line for longer than kJoinUs.
    if (last.direction != chunk.direction || last.count >= kTraceBytesPerLine ||
        chunk.atUs - m_lastChunkUs > kJoinUs)
        return 0;
    std::size_t n = 0;
    while (n < chunk.bytes.size() && last.count < kTraceBytesPerLine)
        last.bytes[last.count++] = chunk.bytes[n++];
    m_held += n;
    return n;
}

void TrafficLog::record(const TrafficChunk& chunk)
{
    if (chunk.direction == Direction::Note)
        return; // the window's log holds the line's bytes only
    const std::size_t total = chunk.bytes.size();
    const std::size_t joined = joinLast(chunk);
    if (total != 0)
        m_lastChunkUs = chunk.atUs;
    // With 14 bytes in the last line, a chunk of 20 joins 2 there and makes new lines of 16 and 2.
    for (std::size_t at = joined; at < total; at += kTraceBytesPerLine) {
        Line line{};
        line.atUs = chunk.atUs;
        line.direction = chunk.direction;
        const std::size_t n = total - at < kTraceBytesPerLine ? total - at : kTraceBytesPerLine;
        line.count = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < n; ++i)
            line.bytes[i] = chunk.bytes[at + i];
        m_lines.push_back(line);
        m_held += n;
    }
    // Whole lines go, so the log may end up to 15 bytes below its limit.
    while (m_held > m_limit && !m_lines.empty()) {
        m_held -= m_lines.front().count;
        m_droppedBytes += m_lines.front().count;
        ++m_dropped;
        m_lines.pop_front();
    }
}

void TrafficLog::clear()
{
    m_lines.clear();
    m_held = 0;
    m_dropped = 0;
    m_droppedBytes = 0;
}

std::string TrafficLog::traceText() const
{
    std::string out;
    for (const Line& l : m_lines)
        out += formatTraceLine(l.atUs, l.direction, l.bytes.data(), l.count);
    return out;
}

} // namespace tavrel
