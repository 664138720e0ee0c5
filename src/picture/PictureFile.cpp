#include "PictureFile.h"

#include "PictureSource.h"
#include "image/Bmp.h"
#include "image/PictureLimits.h"

namespace tavrel {

namespace {

// Room for the largest bitmap header (14 + 124 bytes), which gives the size.
constexpr std::size_t kBmpHeadBytes = 256;
// A bitmap at the largest accepted size, 32 bits a pixel, with room for its headers.
constexpr std::size_t kMaxBmpFile = static_cast<std::size_t>(kMaxPicturePixels) * 4 + 65536;

} // namespace

PictureLoad loadPictureFile(const std::string& path)
{
    const std::optional<Bytes> head = picture::readFileStart(path, kBmpHeadBytes);
    if (!head)
        return {std::nullopt, kInvalidPictureMessage};
    if (head->size() >= 2 && (*head)[0] == 'B' && (*head)[1] == 'M') {
        if (const auto size = bmpSize(head->data(), head->size());
            size && size->width * size->height > kMaxPicturePixels)
            return {std::nullopt, pictureTooLargeMessage(size->width, size->height)};
        if (const std::optional<Bytes> whole = picture::readFileStart(path, kMaxBmpFile + 1);
            whole && whole->size() <= kMaxBmpFile) {
            if (std::optional<RgbImage> image = decodeBmp(*whole))
                return {std::move(image), {}};
        }
        // A bitmap of a kind the reader takes but whose data it refuses (cut
        // short, sizes that do not add up) is broken: no other decoder may
        // fill in what is missing.
        if (bmpKindReadable(head->data(), head->size()))
            return {std::nullopt, kInvalidPictureMessage};
        // A compressed bitmap, or another kind the reader leaves alone: Qt may know it.
    }
    return picture::decodeOtherFormat(path);
}

} // namespace tavrel
