/*
 * Converts image rows to the module's pixel bytes; pixelStream() joins full rows from
 * appendPixels(), which also serves part of a row.
 */
#include "image/PixelFormat.h"

namespace tavrel {

void appendPixels(Bytes& out, const RgbImage& image, int y, int x0, int x1, int bitDepth)
{
    if (x1 <= x0)
        return;
    // The range is not checked against the image: y must be a valid row and x0..x1 must lie within
    // its width.
    const std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x0) * 3;
    const std::uint8_t* end = p + static_cast<std::size_t>(x1 - x0) * 3;
    if (bitDepth == kDepth24) {
        out.insert(out.end(), p, end);
        return;
    }
    for (; p != end; p += 3) {
        // (255, 128, 8) becomes 0xFC01, sent as 01 FC.
        const std::uint16_t v = rgb565({p[0], p[1], p[2]});
        out.push_back(static_cast<std::uint8_t>(v & 255));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
}

Bytes pixelStream(const RgbImage& image, int bitDepth)
{
    Bytes out;
    out.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) *
                static_cast<std::size_t>(bytesPerPixel(bitDepth)));
    for (int y = 0; y < image.height(); ++y)
        appendPixels(out, image, y, 0, image.width(), bitDepth);
    return out;
}

} // namespace tavrel
