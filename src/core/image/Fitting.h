#pragma once

#include "image/RgbImage.h"

namespace tavrel {

// How a picture is fitted to the module's 320 x 240 screen; the values are
// the picture dialog's m_nResizeOption.
enum class ResizeOption {
    NoResize = 1, // the top-left part that fits, unscaled
    Maximize = 2, // the whole picture stretched to 320 x 240
    ResizeTo = 3, // the whole picture stretched to the width and height asked
};

constexpr int kMaxFitWidth = 320;
constexpr int kMaxFitHeight = 240;

// The fitted bitmap: never empty and never larger than 320 x 240, whatever
// width and height are asked (ResizeTo keeps them within 1..320 and 1..240).
// Scaling takes the nearest source pixel; the aspect ratio is not kept.
// Only an empty source gives an empty result.
RgbImage fitImage(const RgbImage& source, ResizeOption option, int width = kMaxFitWidth,
                  int height = kMaxFitHeight);

// The top-left w x h pixels, unscaled (w and h are kept within the source).
RgbImage cropImage(const RgbImage& source, int w, int h);
// The whole source stretched to exactly w x h (at least 1 x 1).
RgbImage scaleImage(const RgbImage& source, int w, int h);

} // namespace tavrel
