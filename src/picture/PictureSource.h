#pragma once

#include "PictureFile.h"
#include "image/RgbImage.h"

#include <cstddef>
#include <optional>
#include <string>

// What a build of the picture decoder does its own way: with Qt
// (PictureSourceQt.cpp) or without it (PictureSourcePlain.cpp).
namespace tavrel::picture {

// The whole file, read once, when it is a regular file of at most maxBytes;
// otherwise nullopt and `cause` says why. Never waits on a FIFO or a device.
std::optional<Bytes> readPictureFile(const std::string& path, std::size_t maxBytes,
                                     std::string& cause);

// Any format other than the bitmaps the console reads itself, from the
// file's bytes; refused, with the amount in the message, when decoding it
// would take more than kPictureMemoryBudget.
PictureLoad decodeOtherFormat(const Bytes& file);
// Whether this build decodes formats other than bitmaps (with Qt it does).
bool decodesOtherFormats();

} // namespace tavrel::picture
