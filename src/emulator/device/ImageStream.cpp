/*
 * Turns the bytes behind a picture packet into pixels on the shared screen. take gathers two or
 * three bytes, finds the position from a running index and draws at once, so a picture cut short
 * leaves what was already drawn.
 */
#include "ImageStream.h"

namespace tavrel::module {

ImageStream::ImageStream(DeviceState& state, int x, int y, unsigned width, unsigned height,
                         int bitsPerPixel)
    : m_state(state), m_x(x), m_y(y), m_width(width), m_pixelsLeft(std::uint64_t{width} * height),
      m_bytesPerPixel(bitsPerPixel == 24 ? 3 : 2)
{
}

Conversation::Step ImageStream::take(std::uint8_t byte, Bytes& out)
{
    m_pixel[m_have++] = byte;
    if (m_have < m_bytesPerPixel)
        return Step::Continue;
    m_have = 0;
    const std::uint16_t colour = m_bytesPerPixel == 3
                                     ? Framebuffer::pack565(m_pixel[0], m_pixel[1], m_pixel[2])
                                     : static_cast<std::uint16_t>(m_pixel[0] | (m_pixel[1] << 8));
    // With a width of 100, pixel 250 is column 50 of row 2.
    const auto column = static_cast<int>(m_pixelIndex % m_width);
    const auto row = static_cast<std::int64_t>(m_pixelIndex / m_width);
    const std::int64_t y = m_y + row;
    // Rows off the screen are skipped here; columns off it are left to setPixel.
    if (y >= 0 && y < Framebuffer::kHeight) {
        m_state.screen.setPixel(m_x + column, static_cast<int>(y), colour);
        m_state.changed = true;
    }
    ++m_pixelIndex;
    // Pixels off the screen count too, since their bytes still come over the line.
    if (--m_pixelsLeft > 0)
        return Step::Continue;
    out.push_back(kAck);
    return Step::Finished;
}

} // namespace tavrel::module
