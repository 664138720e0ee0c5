#pragma once

#include "image/RgbImage.h"

#include <cstdint>

namespace tavrel {

// The module's pixel formats, named by their bits per pixel (the dialog's m_nBitDepth):
// 24 sends red, green, blue; every other value sends the 5-6-5 value, low byte first.
constexpr int kDepth16 = 16;
constexpr int kDepth24 = 24;

// ((red >> 3) << 11) + ((green >> 2) << 5) + (blue >> 3): the low bits are dropped, not rounded.
constexpr std::uint16_t rgb565(Rgb c)
{
    return static_cast<std::uint16_t>(((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3));
}

constexpr int bytesPerPixel(int bitDepth)
{
    return bitDepth == kDepth24 ? 3 : 2;
}

// Appends pixels x0..x1-1 of row y in the module's form.
void appendPixels(Bytes& out, const RgbImage& image, int y, int x0, int x1, int bitDepth);

// Every pixel, top row first, each row left to right.
Bytes pixelStream(const RgbImage& image, int bitDepth);

} // namespace tavrel
