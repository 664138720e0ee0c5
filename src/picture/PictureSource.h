#pragma once

#include "PictureFile.h"
#include "image/RgbImage.h"

#include <cstddef>
#include <optional>
#include <string>

// What a build of the picture decoder does its own way: with Qt
// (PictureSourceQt.cpp) or without it (PictureSourcePlain.cpp).
namespace tavrel::picture {

// Up to `maxBytes` bytes from the start of the file; nullopt when it cannot be read.
std::optional<Bytes> readFileStart(const std::string& path, std::size_t maxBytes);

// Any format other than the bitmaps the console reads itself.
PictureLoad decodeOtherFormat(const std::string& path);

} // namespace tavrel::picture
