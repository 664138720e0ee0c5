/*
 * Reads numbers and text out of packet bytes, appends text to an answer, and names the bytes that
 * start and answer a packet. The number readers need both at and at + 1 to lie inside the packet.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::module {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kStart = 126;
constexpr std::uint8_t kAck = 6;
constexpr std::uint8_t kNak = 15;

// Sixteen-bit arguments, low byte first.
inline int signedAt(const Bytes& p, std::size_t at)
{
    // Bytes 0xFE 0xFF give -2 here and 65534 in unsignedAt.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)));
}
inline unsigned unsignedAt(const Bytes& p, std::size_t at)
{
    return static_cast<unsigned>(p[at] | (p[at + 1] << 8));
}

// The 0-terminated name or text that starts at from.
inline std::string textAt(const Bytes& p, std::size_t from)
{
    std::string text;
    // A text without its 0 ends with the packet.
    for (std::size_t i = from; i < p.size() && p[i] != 0; ++i)
        text += static_cast<char>(p[i]);
    return text;
}

inline void appendText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace tavrel::module
