#pragma once

#include "Conversation.h"
#include "DeviceState.h"

namespace tavrel::module {

// The pixels behind a Display Image packet, row by row from the top, drawn
// as they come; what falls off the screen is read and dropped. Answers 6
// after the last pixel.
class ImageStream : public Conversation {
public:
    // bitsPerPixel is 16 (5-6-5, low byte first) or 24 (red, green, blue);
    // width and height are at least 1.
    ImageStream(DeviceState& state, int x, int y, unsigned width, unsigned height,
                int bitsPerPixel);

    Step take(std::uint8_t byte, Bytes& out) override;

private:
    DeviceState& m_state;
    int m_x;
    int m_y;
    unsigned m_width;
    std::uint64_t m_pixelsLeft;
    std::uint64_t m_pixelIndex = 0;
    std::size_t m_bytesPerPixel;
    std::uint8_t m_pixel[3] = {};
    std::size_t m_have = 0;
};

} // namespace tavrel::module
