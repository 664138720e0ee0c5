#pragma once

#include "image/RgbImage.h"

#include <cstdint>

namespace tavrel::bench {

// A full-screen picture whose every pixel differs from its neighbours.
inline RgbImage picture()
{
    RgbImage img(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            img.setPixel(x, y,
                         {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                          static_cast<std::uint8_t>(x ^ y)});
    return img;
}

} // namespace tavrel::bench
