#pragma once

#include "files/AtomicFile.h"
#include "image/RgbImage.h"

#include <string>

namespace tavrel {

// The image data file: width and height (2 bytes each, low byte first), the
// mode byte (low byte of the bit depth), then the pixels as the module
// receives them. It is the Display Image transmission from its width field on.
Bytes imageDataFile(const RgbImage& image, int bitDepth);

// Replaces the file only once all of it is written (see files/AtomicFile.h).
SaveResult writeImageDataFile(const std::string& path, const RgbImage& image, int bitDepth);

} // namespace tavrel
