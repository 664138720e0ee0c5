/*
 * Keeps the screen as one row-major array of 16-bit pixels and converts colours between 8-bit
 * parts and 5-6-5. Single pixels and spans are checked against the edges here, so callers may pass
 * coordinates off the screen. The array gets its full size in the constructor and keeps it, which
 * the block copies in fill rely on.
 */
#include "Framebuffer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavrel::module {

namespace {

constexpr std::size_t kPixels =
    static_cast<std::size_t>(Framebuffer::kWidth) * Framebuffer::kHeight;

// A black screen to copy from: one block copy, not a loop over every pixel.
const std::array<std::uint16_t, kPixels> kBlack{};

} // namespace

Framebuffer::Framebuffer() : m_pixels(kBlack.begin(), kBlack.end()) {}

std::uint16_t Framebuffer::pixel(int x, int y) const
{
    if (!contains(x, y))
        return 0;
    return m_pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

void Framebuffer::setPixel(int x, int y, std::uint16_t colour)
{
    if (!contains(x, y))
        return;
    m_pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = colour;
}

void Framebuffer::fill(std::uint16_t colour)
{
    // One pixel, then ever larger block copies of what is filled already.
    std::uint16_t* p = m_pixels.data();
    p[0] = colour;
    // done runs 1, 2, 4 up to 65536, and the last copy takes the remaining 11264 of 76800 pixels.
    // No copy is longer than done, so source and target never overlap, as memcpy requires.
    for (std::size_t done = 1; done < kPixels; done *= 2)
        std::memcpy(p + done, p, std::min(done, kPixels - done) * sizeof *p);
}

void Framebuffer::fillSpan(int y, int x0, int x1, std::uint16_t colour)
{
    if (y < 0 || y >= kHeight)
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, kWidth - 1);
    // A span wholly off one side ends up reversed by the clipping: 330 to 340 becomes 330 to 319.
    if (x0 > x1)
        return;
    auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth;
    // x1 belongs to the span, while std::fill stops before its end, hence the + 1.
    std::fill(row + x0, row + x1 + 1, colour);
}

std::uint32_t Framebuffer::rgb888(int x, int y) const
{
    const std::uint16_t c = pixel(x, y);
    return (static_cast<std::uint32_t>(red8(c)) << 16) |
           (static_cast<std::uint32_t>(green8(c)) << 8) | blue8(c);
}

std::uint16_t Framebuffer::pack565(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The low bits of each part are dropped: (255, 128, 0) becomes 0xFC00.
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Widening repeats the top bits so full intensity stays 255.
std::uint8_t Framebuffer::red8(std::uint16_t c)
{
    // 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    const unsigned v = (c >> 11) & 31;
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}

std::uint8_t Framebuffer::green8(std::uint16_t c)
{
    // Green has six bits, so the shifts differ: 63 becomes 252 | 3 = 255.
    const unsigned v = (c >> 5) & 63;
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

std::uint8_t Framebuffer::blue8(std::uint16_t c)
{
    const unsigned v = c & 31;
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}

} // namespace tavrel::module
