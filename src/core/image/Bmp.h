#pragma once

#include "files/AtomicFile.h"
#include "image/PictureLimits.h"
#include "image/RgbImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrel {

// Windows bitmaps. Written bottom-up with a 40-byte info header, rows padded
// to 4 bytes: 24 bits a pixel (blue, green, red), or 16 bits in the plain
// 5-5-5 layout (top bit unused), so green keeps 5 bits like the others.
// Any other depth, or an empty image, gives no bytes.
Bytes encodeBmp(const RgbImage& image, int bitsPerPixel);

// Reads 1, 4, 8 (palette), 16, 24 and 32 bits a pixel, uncompressed or with
// bit-field masks (5-5-5 and 5-6-5 among them), bottom-up or top-down.
// Anything truncated, compressed, inconsistent or absurdly large gives nullopt;
// nothing outside the given bytes is ever read.
std::optional<RgbImage> decodeBmp(const std::uint8_t* data, std::size_t size);
inline std::optional<RgbImage> decodeBmp(const Bytes& bytes)
{
    return decodeBmp(bytes.data(), bytes.size());
}

// The largest picture the decoder accepts, in pixels.
constexpr std::int64_t kBmpMaxPixels = kMaxPicturePixels;

struct BmpSize {
    std::int64_t width = 0;
    std::int64_t height = 0; // positive whichever the row order
};

// The size a bitmap's headers give, read from its first bytes alone (256 are
// enough), whatever it is; nullopt when they are not a bitmap's headers.
std::optional<BmpSize> bmpSize(const std::uint8_t* data, std::size_t size);
// Whether the headers at the start of a bitmap (256 bytes are enough) give a
// depth and compression decodeBmp() reads, whatever the rest holds: then a
// bitmap it refuses is broken (short, inconsistent), not of another kind.
bool bmpKindReadable(const std::uint8_t* data, std::size_t size);

std::optional<RgbImage> readBmpFile(const std::string& path);
// Replaces the file only once the whole bitmap is written (see files/AtomicFile.h).
SaveResult writeBmpFile(const std::string& path, const RgbImage& image, int bitsPerPixel);

} // namespace tavrel
