// Any bytes at all as a bitmap file: the reader must refuse or decode them
// without reading outside the buffer, and whatever it decodes must survive
// being written and read back.
#include "image/Bmp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<tavrel::RgbImage> image = tavrel::decodeBmp(data, size);
    if (!image)
        return 0;
    const std::size_t pixels =
        static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height());
    if (image->empty() || image->rgb().size() != pixels * 3)
        std::abort();
    if (pixels <= 4096) {
        const tavrel::Bytes again = tavrel::encodeBmp(*image, 24);
        const std::optional<tavrel::RgbImage> back = tavrel::decodeBmp(again);
        if (!back || !(*back == *image))
            std::abort();
    }
    return 0;
}
