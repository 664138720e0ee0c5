#pragma once

#include <cstdint>

namespace tavrel {

// The font and placement choices of Print Character and Print Text String.
struct TextOptions {
    std::int32_t font = 0;    // index in the font list: 0 "16x32", 1 "8x16"
    bool columnRow = false;   // X and Y are a text column and row
    bool transparent = false; // "Transparent"
};

// The flags byte: the font index, plus 4 for "column, row", plus 8 for "Transparent".
constexpr std::uint8_t textFlags(const TextOptions& o)
{
    return static_cast<std::uint8_t>((o.font + (o.columnRow ? 4 : 0) + (o.transparent ? 8 : 0)) &
                                     255);
}

} // namespace tavrel
