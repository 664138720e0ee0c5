/*
 * Builds the image data file in memory, a five-byte head followed by the pixels from
 * pixelStream(), and saves it through saveFileAtomically(). One bitDepth sets both mode byte and
 * pixel form, so they agree.
 */
#include "image/ImageDataFile.h"

#include "image/PixelFormat.h"
#include "protocol/Numbers.h"

namespace tavrel {

Bytes imageDataFile(const RgbImage& image, int bitDepth)
{
    Bytes out;
    appendSixteen(out, image.width());
    appendSixteen(out, image.height());
    out.push_back(byteArg(bitDepth));
    const Bytes pixels = pixelStream(image, bitDepth);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

SaveResult writeImageDataFile(const std::string& path, const RgbImage& image, int bitDepth)
{
    return saveFileAtomically(path, imageDataFile(image, bitDepth));
}

} // namespace tavrel
