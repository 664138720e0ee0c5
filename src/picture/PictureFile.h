#pragma once

#include "image/RgbImage.h"

#include <optional>
#include <string>

namespace tavrel {

// A picture file as the operator gets it: the image, or the message that
// says why there is none.
struct PictureLoad {
    std::optional<RgbImage> image;
    std::string refusal; // "File not found or invalid format", or that the picture is too large
};

// The one picture decoder of the window and tavrel-cli, so both send the same
// pixels for the same file. Bitmaps go through the console's own reader (a
// 5-bit channel widens by repeating its top bits, so 31 is 255 and white stays
// white); other formats, and bitmaps it does not read, through Qt's decoders
// where the program is built with Qt. Pictures of up to kMaxPicturePixels
// load; a larger one is refused, with its size in the message, before it is
// decoded. The path is UTF-8; with Qt, ":/" names a resource.
PictureLoad loadPictureFile(const std::string& path);

} // namespace tavrel
