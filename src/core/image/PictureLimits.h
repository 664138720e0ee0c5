#pragma once

#include <cstdint>
#include <string>

namespace tavrel {

// The largest picture the console loads: 100 megapixels. Fitting brings any
// picture down to the screen, but the whole picture is decoded first.
constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// The most pixels one byte of a picture file can stand for: deflate packs at
// most 1032 bytes into one and a 1-bit picture holds 8 pixels a byte; twice
// that leaves room for the other formats. A file that declares more pixels
// than its size can hold is short of data, and is refused before anything is
// allocated for it.
constexpr std::int64_t kMostPixelsPerFileByte = 2 * 1032 * 8;

// What the picture dialog says when a file gives no picture.
inline const char* const kInvalidPictureMessage = "File not found or invalid format";

// "The picture is 12000 x 9000 pixels; pictures of up to 100 megapixels can be loaded."
inline std::string pictureTooLargeMessage(std::int64_t width, std::int64_t height)
{
    return "The picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; pictures of up to 100 megapixels can be loaded.";
}

} // namespace tavrel
