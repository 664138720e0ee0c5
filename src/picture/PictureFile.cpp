#include "PictureFile.h"

#include "PictureSource.h"
#include "image/Bmp.h"
#include "image/PictureLimits.h"

#include <new>

namespace tavrel {

namespace {

// The file is held while it is decoded: one larger than the whole budget
// could never be decoded within it.
constexpr std::size_t kMaxPictureFile = static_cast<std::size_t>(kPictureMemoryBudget);

PictureLoad loadBitmap(const Bytes& file)
{
    if (const auto size = bmpSize(file.data(), file.size())) {
        if (size->width * size->height > kMaxPicturePixels)
            return {std::nullopt, pictureTooLargeMessage(size->width, size->height)};
        const std::int64_t pixels = size->width * size->height;
        if (pixels > static_cast<std::int64_t>(file.size()) * kMostPixelsPerFileByte)
            return {std::nullopt, kInvalidPictureMessage}; // headers that lie about the data
        // The reader makes the RGB image straight from the file's bytes.
        const std::int64_t need = static_cast<std::int64_t>(file.size()) + pixels * 3;
        if (need > kPictureMemoryBudget)
            return {std::nullopt,
                    pictureNeedsTooMuchMemoryMessage(size->width, size->height, need)};
    }
    if (std::optional<RgbImage> image = decodeBmp(file))
        return {std::move(image), {}};
    // A bitmap of a kind the reader takes but whose data it refuses (cut
    // short, sizes that do not add up) is broken: no other decoder may fill
    // in what is missing.
    if (bmpKindReadable(file.data(), file.size()))
        return {std::nullopt, kInvalidPictureMessage};
    // A compressed bitmap, or another kind the reader leaves alone: Qt may know it.
    return picture::decodeOtherFormat(file);
}

PictureLoad load(const std::string& path)
{
    std::string cause;
    const std::optional<Bytes> file = picture::readPictureFile(path, kMaxPictureFile, cause);
    if (!file)
        return {std::nullopt, kInvalidPictureMessage};
    if (file->size() >= 2 && (*file)[0] == 'B' && (*file)[1] == 'M')
        return loadBitmap(*file);
    return picture::decodeOtherFormat(*file);
}

} // namespace

PictureLoad loadPictureFile(const std::string& path)
{
    try {
        return load(path);
    } catch (const std::bad_alloc&) {
        // The budget is checked before decoding; a machine short of memory
        // even for that still gets an answer, never an abort.
        return {std::nullopt, kPictureOutOfMemoryMessage};
    }
}

} // namespace tavrel
