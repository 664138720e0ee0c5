#pragma once

#include "traffic/TraceFormat.h"
#include "traffic/TrafficSink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace tavrel {

// The traffic the window shows: the lines of the trace format (up to 16
// bytes each). Bytes that come in small chunks (an answer read a byte at a
// time) share a line with those just before them when they go the same way
// within kJoinUs of the last, so a text answer reads as a sent packet does;
// the line keeps the time of its first byte. The log holds at most a given number of traffic bytes.
// When more arrive the oldest lines go, and the log counts what it dropped. Recording only appends,
// so a command never waits on the window.
class TrafficLog : public TrafficSink {
public:
    static constexpr std::size_t kDefaultLimit = 8u * 1024u * 1024u;
    static constexpr std::int64_t kJoinUs = 5000;

    struct Line {
        std::int64_t atUs;
        Direction direction;
        std::uint8_t count;
        std::array<std::uint8_t, kTraceBytesPerLine> bytes;
    };

    explicit TrafficLog(std::size_t limitBytes = kDefaultLimit) : m_limit(limitBytes) {}

    void record(const TrafficChunk& chunk) override;
    void clear();

    // Lines held now; index 0 is the oldest held.
    std::size_t size() const { return m_lines.size(); }
    const Line& line(std::size_t i) const { return m_lines[i]; }
    // Every line ever recorded (held or dropped) since the last clear: the
    // window compares it to see whether something new came.
    std::uint64_t recorded() const { return m_dropped + m_lines.size(); }
    std::uint64_t droppedLines() const { return m_dropped; }
    // Every byte ever recorded since the last clear: it grows also when
    // bytes join the last line.
    std::uint64_t recordedBytes() const { return m_droppedBytes + m_held; }
    std::uint64_t droppedBytes() const { return m_droppedBytes; }
    std::size_t heldBytes() const { return m_held; }

    // The whole log in the trace format, oldest first.
    std::string traceText() const;

private:
    // Puts as many of the chunk's bytes as fit into the last line when they
    // belong there; returns how many.
    std::size_t joinLast(const TrafficChunk& chunk);

    std::size_t m_limit;
    std::int64_t m_lastChunkUs = 0;
    std::deque<Line> m_lines;
    std::size_t m_held = 0;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_droppedBytes = 0;
};

} // namespace tavrel
