/*
 * Encodes a picture as a PNG: the rows are gathered into one buffer, compressed by zlib, and
 * wrapped in the header, data and end chunks. Everything is built in memory, so a failure to
 * compress is known before any file is touched.
 */
#include "image/Png.h"

#include <zlib.h>

namespace tavrel {

namespace {

// Highest byte first, the order PNG uses, unlike the bitmap writer's put32().
void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& data)
{
    // The length counts the data alone, while the checksum covers the four type letters and the
    // data; start therefore marks the place after the length.
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const auto n = static_cast<uInt>(out.size() - start);
    put32(out, static_cast<std::uint32_t>(::crc32(0, out.data() + start, n)));
}

// The zlib stream of `raw`, compressed as tightly as zlib can; empty when
// zlib fails (out of memory).
Bytes compressed(const Bytes& raw)
{
    // size goes in as the room available and comes back as the bytes used, hence the resize()
    // afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes z(size);
    if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    z.resize(size);
    return z;
}

} // namespace

Bytes encodePng(const RgbImage& image)
{
    if (image.empty())
        return {};
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(image.height()) * (1 + 3 * image.width()));
    for (int y = 0; y < image.height(); ++y) {
        // PNG wants a filter byte before each row, so a 2 x 2 picture gives 2 * (1 + 6) = 14 raw
        // bytes.
        raw.push_back(0); // no filter
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.pixel(x, y);
            raw.insert(raw.end(), {c.red, c.green, c.blue});
        }
    }
    Bytes header;
    put32(header, static_cast<std::uint32_t>(image.width()));
    put32(header, static_cast<std::uint32_t>(image.height()));
    header.insert(header.end(),
                  {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter set, no interlace
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(out, "IHDR", header);
    const Bytes z = compressed(raw);
    // A successful zlib stream is never empty, so this can only mean failure.
    if (z.empty())
        return {};
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

SaveResult writePngFile(const std::string& path, const RgbImage& image)
{
    const Bytes bytes = encodePng(image);
    if (bytes.empty())
        return {SaveError::Write, "no picture to save"};
    return saveFileAtomically(path, bytes);
}

} // namespace tavrel
