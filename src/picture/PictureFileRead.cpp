#include "PictureFileRead.h"

#include "files/AtomicFile.h"

namespace tavrel::picture {

std::optional<Bytes> readLocalPicture(const std::string& path, std::size_t maxBytes,
                                      std::string& cause)
{
    return readWholeFile(path, maxBytes, &cause);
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
