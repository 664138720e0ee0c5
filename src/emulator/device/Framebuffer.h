#pragma once

#include <cstdint>
#include <vector>

namespace tavrel::module {

// The module's screen: 320 x 240 pixels in RGB 5-6-5, row-major.
class Framebuffer {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    Framebuffer();

    int width() const { return kWidth; }
    int height() const { return kHeight; }

    // Points off the screen read as 0 and are never written.
    std::uint16_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint16_t colour);
    bool contains(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
    void fill(std::uint16_t colour);
    // One row from x0 to x1 (any order), clipped.
    void fillSpan(int y, int x0, int x1, std::uint16_t colour);

    // The pixel as 0xRRGGBB, each part widened to 8 bits.
    std::uint32_t rgb888(int x, int y) const;
    const std::uint16_t* data() const { return m_pixels.data(); }

    static std::uint16_t pack565(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    static std::uint8_t red8(std::uint16_t c);
    static std::uint8_t green8(std::uint16_t c);
    static std::uint8_t blue8(std::uint16_t c);

private:
    std::vector<std::uint16_t> m_pixels;
};

} // namespace tavrel::module
