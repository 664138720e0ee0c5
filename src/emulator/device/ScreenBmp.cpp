#include "ScreenBmp.h"

#include <algorithm>

namespace tavrel::module {

namespace {

constexpr std::size_t kHeaderSize = 14 + 40;
constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 dots an inch

void put(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

std::vector<std::uint8_t> screenBmp(const Framebuffer& screen)
{
    std::vector<std::uint8_t> out;
    screenBmp(screen, out);
    return out;
}

void screenBmp(const Framebuffer& screen, std::vector<std::uint8_t>& out)
{
    constexpr std::size_t w = Framebuffer::kWidth;
    constexpr std::size_t h = Framebuffer::kHeight;
    constexpr std::size_t stride = (w * 3 + 3) & ~std::size_t{3};
    constexpr std::size_t total = kHeaderSize + stride * h;
    // Every byte is written below (the header's zero fields and the rows'
    // padding too), so a buffer kept from an earlier screen needs no clearing.
    out.resize(total);
    std::uint8_t* p = out.data();
    std::fill_n(p, kHeaderSize, std::uint8_t{0});
    p[0] = 'B';
    p[1] = 'M';
    put(p + 2, total, 4);
    put(p + 10, kHeaderSize, 4);
    put(p + 14, 40, 4);
    put(p + 18, w, 4);
    put(p + 22, h, 4); // positive: bottom row first
    put(p + 26, 1, 2);
    put(p + 28, 24, 2);
    put(p + 34, stride * h, 4);
    put(p + 38, kPixelsPerMetre, 4);
    put(p + 42, kPixelsPerMetre, 4);

    const std::uint16_t* pixels = screen.data();
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint16_t* in = pixels + (h - 1 - y) * w;
        std::uint8_t* row = p + kHeaderSize + y * stride;
        for (std::size_t x = 0; x < w; ++x, row += 3) {
            // 5-6-5 widened to 8 bits each, repeating the top bits; blue first.
            const unsigned c = in[x];
            const unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
            row[0] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
            row[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
            row[2] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
        }
        std::fill(row, p + kHeaderSize + (y + 1) * stride, std::uint8_t{0});
    }
}

} // namespace tavrel::module
