#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel::module {

// Where a packet that is still arriving stands. Packets carry no length, so
// each operation's own layout says when its last byte has come.
enum class Shape {
    NeedMore, // a known operation, not all of it yet
    Complete, // exactly one whole packet
    Unknown,  // group or operation the module does not have
    TooLong,  // more than any packet of the module may hold
};

// The longest packet kept: a polyline of 255 vertices, or a text of a thousand characters.
constexpr std::size_t kMaxPacketBytes = 1100;

// packet[0] is the start byte 126; judged after each byte appended.
Shape packetShape(const std::vector<std::uint8_t>& packet);

} // namespace tavrel::module
