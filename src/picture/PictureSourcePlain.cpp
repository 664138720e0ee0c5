/*
 * The picture source without Qt: paths all go to the local reader, ":/" ones too, and any format
 * but the console's own bitmaps is refused.
 */
#include "PictureSource.h"

#include "PictureFileRead.h"
#include "image/PictureLimits.h"

namespace tavrel::picture {

std::optional<Bytes> readPictureFile(const std::string& path, std::size_t maxBytes,
                                     std::string& cause)
{
    return readLocalPicture(path, maxBytes, cause);
}

PictureLoad decodeOtherFormat(const Bytes&)
{
    return {std::nullopt, kInvalidPictureMessage}; // built without Qt: bitmaps only
}

bool decodesOtherFormats()
{
    return false;
}

} // namespace tavrel::picture
