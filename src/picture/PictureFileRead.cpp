#include "PictureFileRead.h"

#include "files/LocalFile.h"

#include <cstdio>
#include <system_error>

namespace tavrel::picture {

std::optional<Bytes> readLocalPicture(const std::string& path, std::size_t maxBytes,
                                      std::string& cause)
{
    const FileHandle in = openToRead(localPath(path), cause);
    if (!in)
        return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(localPath(path), ec);
    if (!ec && size > maxBytes) {
        cause = "the file is larger than a picture may be";
        return std::nullopt;
    }
    Bytes bytes;
    bytes.reserve(ec ? 0 : static_cast<std::size_t>(size));
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, in.get());
        if (bytes.size() + got > maxBytes) {
            cause = "the file is larger than a picture may be";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(in.get())) {
        cause = "the file could not be read";
        return std::nullopt;
    }
    return bytes;
}

bool jpegComplete(const Bytes& file)
{
    // Inside the scans a 0xFF byte is always followed by 0 (or a restart
    // marker), so the last start of scan (FF DA) and a following end of
    // image (FF D9) are found by looking for the byte pairs.
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA)
            lastScan = i;
    if (lastScan == 0)
        return false;
    for (std::size_t i = lastScan + 2; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xD9)
            return true;
    return false;
}

} // namespace tavrel::picture
