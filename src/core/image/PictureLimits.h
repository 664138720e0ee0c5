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

// The most memory decoding one picture may take: the file as read, the image
// a decoder makes, its copy in 32 bits a pixel, and the console's RGB image.
// Checked from the picture's header before anything is decoded.
constexpr std::int64_t kPictureMemoryBudget = 256LL * 1024 * 1024;

// What decoding a picture of width x height takes when the decoder hands
// back `bitsPerPixel` (a copy in 32 bits a pixel is made unless that is what
// it hands back) and the file itself takes fileBytes.
constexpr std::int64_t pictureDecodingBytes(std::int64_t width, std::int64_t height,
                                            int bitsPerPixel, std::int64_t fileBytes)
{
    const std::int64_t pixels = width * height;
    const std::int64_t copy = bitsPerPixel == 32 ? 0 : pixels * 4;
    return fileBytes + pixels * bitsPerPixel / 8 + copy + pixels * 3;
}

// "The picture is 10000 x 10000 pixels: decoding it would take 1526 MB, more
// than the 256 MB a picture may take."
inline std::string pictureNeedsTooMuchMemoryMessage(std::int64_t width, std::int64_t height,
                                                    std::int64_t bytes)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    return "The picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels: decoding it would take " + std::to_string((bytes + kMiB - 1) / kMiB) +
           " MB, more than the " + std::to_string(kPictureMemoryBudget / kMiB) +
           " MB a picture may take.";
}

// What is said when the memory a picture needs cannot be had.
inline const char* const kPictureOutOfMemoryMessage =
    "There is not enough memory to decode the picture.";

// What the picture dialog says when a file gives no picture.
inline const char* const kInvalidPictureMessage = "File not found or invalid format";

// "The picture is 12000 x 9000 pixels; pictures of up to 100 megapixels can be loaded."
inline std::string pictureTooLargeMessage(std::int64_t width, std::int64_t height)
{
    return "The picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; pictures of up to 100 megapixels can be loaded.";
}

} // namespace tavrel
