#include "PictureSource.h"

#include "image/PictureLimits.h"

#include <algorithm>
#include <fstream>

namespace tavrel::picture {

std::optional<Bytes> readFileStart(const std::string& path, std::size_t maxBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes;
    char chunk[65536];
    while (bytes.size() < maxBytes && in) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

PictureLoad decodeOtherFormat(const std::string&)
{
    return {std::nullopt, kInvalidPictureMessage}; // built without Qt: bitmaps only
}

} // namespace tavrel::picture
