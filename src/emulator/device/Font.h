#pragma once

#include <cstdint>

namespace tavrel::module {

// A bitmap font of the 128 ASCII codes: each glyph is height rows of
// (width + 7) / 8 bytes, the leftmost pixel in the top bit.
struct Font {
    int width;
    int height;
    const std::uint8_t* bits;

    int rowBytes() const { return (width + 7) / 8; }
    bool isSet(std::uint8_t code, int x, int y) const
    {
        if (code > 127 || x < 0 || x >= width || y < 0 || y >= height)
            return false;
        const std::uint8_t* row = bits + (code * height + y) * rowBytes();
        return (row[x / 8] >> (7 - x % 8)) & 1;
    }
};

// Font index 0 on the wire.
const Font& font16x32();
// Font index 1 on the wire.
const Font& font8x16();

} // namespace tavrel::module
