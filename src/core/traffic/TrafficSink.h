#pragma once

#include <cstdint>
#include <vector>

namespace tavrel {

// Which way a chunk crossed the line: console to module, or back. A note is
// no traffic: words the port had about the line (its bytes are the text).
enum class Direction { Tx, Rx, Note };

// One write or read as it crossed the line: the time since the port opened
// (microseconds), the direction and the bytes.
struct TrafficChunk {
    std::int64_t atUs = 0;
    Direction direction = Direction::Tx;
    std::vector<std::uint8_t> bytes;
};

// Where recorded traffic goes: a trace file, the window's traffic log.
class TrafficSink {
public:
    virtual ~TrafficSink() = default;
    virtual void record(const TrafficChunk& chunk) = 0;
};

} // namespace tavrel
