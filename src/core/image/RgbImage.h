#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture as the console handles it: 8 bits each of red, green and blue,
// addressed from the top-left corner, rows top to bottom, three bytes a pixel
// with no padding. An image is empty or has at least one pixel.
class RgbImage {
public:
    RgbImage() = default;
    // Non-positive sizes give the empty image.
    RgbImage(int width, int height, Rgb fill = {});

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0; }

    // (x, y) must lie inside the image.
    Rgb pixel(int x, int y) const
    {
        const std::uint8_t* p = &m_rgb[offset(x, y)];
        return {p[0], p[1], p[2]};
    }
    void setPixel(int x, int y, Rgb c)
    {
        std::uint8_t* p = &m_rgb[offset(x, y)];
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The rows of the picture, width x 3 bytes each.
    const std::uint8_t* row(int y) const { return &m_rgb[offset(0, y)]; }
    std::uint8_t* row(int y) { return &m_rgb[offset(0, y)]; }
    const std::vector<std::uint8_t>& rgb() const { return m_rgb; }

    friend bool operator==(const RgbImage&, const RgbImage&) = default;

private:
    std::size_t offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                static_cast<std::size_t>(x)) *
               3;
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgb;
};

} // namespace tavrel
