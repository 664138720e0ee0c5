/*
 * Brings a picture to the size of the screen, either by cutting its top-left part or by stretching
 * it. fitImage() picks the way and limits the size, then leaves the work to cropImage() or
 * scaleImage(), which build a new image and leave the source unchanged.
 */
#include "image/Fitting.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavrel {

RgbImage cropImage(const RgbImage& source, int w, int h)
{
    // The inner max keeps the upper bound at 1 or more for an empty source; std::clamp is
    // undefined when its bounds are reversed.
    w = std::clamp(w, 1, std::max(1, source.width()));
    h = std::clamp(h, 1, std::max(1, source.height()));
    if (source.empty())
        return {};
    RgbImage out(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.row(y), source.row(y), static_cast<std::size_t>(w) * 3);
    return out;
}

RgbImage scaleImage(const RgbImage& source, int w, int h)
{
    if (source.empty())
        return {};
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The source column under the centre of each target column.
    std::vector<std::size_t> column(static_cast<std::size_t>(w));
    // Stored as byte offsets, worked out once for all rows. From 4 columns to 2: (1 * 4) / 4 = 1
    // and (3 * 4) / 4 = 3, so offsets 3 and 9. The result stays below the source width.
    for (int x = 0; x < w; ++x)
        column[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>((2LL * x + 1) * source.width() / (2LL * w)) * 3;
    RgbImage out(w, h);
    for (int y = 0; y < h; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * source.height() / (2LL * h));
        const std::uint8_t* in = source.row(sy);
        std::uint8_t* to = out.row(y);
        for (const std::size_t sx : column) {
            *to++ = in[sx];
            *to++ = in[sx + 1];
            *to++ = in[sx + 2];
        }
    }
    return out;
}

RgbImage fitImage(const RgbImage& source, ResizeOption option, int width, int height)
{
    switch (option) {
    case ResizeOption::NoResize:
        return cropImage(source, std::min(source.width(), kMaxFitWidth),
                         std::min(source.height(), kMaxFitHeight));
    case ResizeOption::Maximize:
        return scaleImage(source, kMaxFitWidth, kMaxFitHeight);
    case ResizeOption::ResizeTo:
        return scaleImage(source, std::clamp(width, 1, kMaxFitWidth),
                          std::clamp(height, 1, kMaxFitHeight));
    }
    // Not one of the options: the picture as it is, within the screen's size.
    return cropImage(source, std::min(source.width(), kMaxFitWidth),
                     std::min(source.height(), kMaxFitHeight));
}

} // namespace tavrel
