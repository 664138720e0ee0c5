#pragma once

#include "files/AtomicFile.h"
#include "image/RgbImage.h"

#include <string>

namespace tavrel {

// A PNG of 8-bit RGB pixels, its image data compressed by zlib. An empty
// image gives no bytes (as does a failure of zlib).
Bytes encodePng(const RgbImage& image);

// Replaces the file only once the whole picture is written.
SaveResult writePngFile(const std::string& path, const RgbImage& image);

} // namespace tavrel
