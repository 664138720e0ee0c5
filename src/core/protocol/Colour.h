#pragma once

#include <cstdint>

namespace tavrel {

// A colour value as the pickers hold it: red in bits 0 to 7, green in bits 8
// to 15, blue in bits 16 to 23.
using ColorRef = std::uint32_t;

constexpr ColorRef makeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) |
           (static_cast<ColorRef>(b) << 16);
}
constexpr std::uint8_t redOf(ColorRef c)
{
    return static_cast<std::uint8_t>(c & 255);
}
constexpr std::uint8_t greenOf(ColorRef c)
{
    return static_cast<std::uint8_t>((c >> 8) & 255);
}
constexpr std::uint8_t blueOf(ColorRef c)
{
    return static_cast<std::uint8_t>((c >> 16) & 255);
}

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;

} // namespace tavrel
