/*
 * Allocates a picture and fills it with one colour; non-positive sizes return early, leaving both
 * sides 0 as empty() expects.
 */
#include "image/RgbImage.h"

namespace tavrel {

RgbImage::RgbImage(int width, int height, Rgb fill)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_rgb.resize(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        m_rgb[i * 3] = fill.red;
        m_rgb[i * 3 + 1] = fill.green;
        m_rgb[i * 3 + 2] = fill.blue;
    }
}

} // namespace tavrel
