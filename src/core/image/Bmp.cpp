/*
 * Turns pictures into Windows bitmap bytes and back. Reading runs in stages: readHeaders() parses
 * the fields, readLayout() rejects impossible sizes, readableKind() rejects depths and
 * compressions the decoder lacks, then a palette or three channel masks are prepared and pixelAt()
 * converts pixel by pixel. The later helpers rely on the earlier checks, so the order in
 * decodeBmp() matters. bmpSize() and bmpKindReadable() stop after the headers, so the start of a
 * file is enough for them. Writing builds the whole bitmap in memory before handing it to
 * saveFileAtomically().
 */
#include "image/Bmp.h"

#include <array>
#include <bit>

namespace tavrel {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
// 72 / 0.0254 = 2834.6, rounded up.
constexpr std::int32_t kPixelsPerMetre = 2835; // 72 dots an inch

// Low byte first; bits above the sixteenth are dropped.
void put16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 255));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}

void put32(Bytes& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::uint32_t get16(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

std::uint32_t get32(const std::uint8_t* p)
{
    return get16(p) | (static_cast<std::uint32_t>(get16(p + 2)) << 16);
}

// One colour channel under a mask, widened to 8 bits by repeating its bits
// (31 of 5 bits becomes 255, 16 becomes 132), as the common readers do.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The mask 0x07E0 gives shift 5 and bits 6. A zero mask must return early: it would give a
    // shift of 32, which is undefined for a 32-bit value. Its bits stay 0, and value() then yields
    // 0.
    explicit Channel(std::uint32_t m) : mask(m)
    {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        bits = std::bit_width(m >> shift);
    }
    std::uint8_t value(std::uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top 8 bits: 1023 of 10 bits becomes 1023 >> 2 = 255.
        if (bits >= 8)
            return static_cast<std::uint8_t>(v >> (bits - 8));
        std::uint32_t out = 0;
        // Copies of the value are laid from the top bit down until 8 bits are filled, the last one
        // cut off on the right. For 16 of 5 bits: 16 << 3 = 128, then 16 >> 2 = 4, together 132.
        for (int filled = 0; filled < 8; filled += bits) {
            const int to = 8 - bits - filled;
            out |= to >= 0 ? v << to : v >> -to;
        }
        return static_cast<std::uint8_t>(out);
    }
};

// The header fields in one form for both header kinds. Width and height are 64 bits wide so that
// negating a height or multiplying the two cannot overflow.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0; // positive; topDown says the row order
    bool topDown = false;
    int bpp = 0;
    std::uint32_t compression = kBiRgb;
    std::size_t headerSize = 0;
    std::uint32_t paletteCount = 0;
    std::size_t pixelOffset = 0;
};

// The headers as they stand, sizes unchecked.
std::optional<Layout> readHeaders(const std::uint8_t* d, std::size_t size)
{
    // These 26 bytes cover every field read for the short header, and keep the subtraction of
    // kFileHeaderSize below from wrapping.
    if (size < kFileHeaderSize + kCoreHeaderSize || d[0] != 'B' || d[1] != 'M')
        return std::nullopt;
    Layout l;
    l.pixelOffset = get32(d + 10);
    l.headerSize = get32(d + 14);
    const std::uint8_t* h = d + kFileHeaderSize;
    // The short header has unsigned 16-bit sizes and no compression or palette count, so those
    // keep their defaults: uncompressed, and 0 for a full palette.
    if (l.headerSize == kCoreHeaderSize) {
        l.width = get16(h + 4);
        l.height = get16(h + 6);
        l.bpp = static_cast<int>(get16(h + 10));
    } else if (l.headerSize >= kInfoHeaderSize && l.headerSize <= size - kFileHeaderSize) {
        l.width = static_cast<std::int32_t>(get32(h + 4));
        l.height = static_cast<std::int32_t>(get32(h + 8));
        l.bpp = static_cast<int>(get16(h + 14));
        l.compression = get32(h + 16);
        l.paletteCount = get32(h + 32);
    } else {
        return std::nullopt;
    }
    // A negative height marks rows stored top first. The sign moves into topDown, so later code
    // sees a positive height.
    if (l.height < 0) {
        l.topDown = true;
        l.height = -l.height;
    }
    return l;
}

// Adds the size limits that decoding needs; bmpSize() skips them so that it can report a picture
// of any size.
std::optional<Layout> readLayout(const std::uint8_t* d, std::size_t size)
{
    std::optional<Layout> layout = readHeaders(d, size);
    if (!layout)
        return std::nullopt;
    const Layout& l = *layout;
    // Both sides are at least 1 here, so the pixel limit also bounds each side alone, which makes
    // the later casts to int lossless.
    if (l.width <= 0 || l.height <= 0 || l.width * l.height > kBmpMaxPixels)
        return std::nullopt;
    return layout;
}

// The three channel masks, or nullopt when the file holds no sensible ones.
std::optional<std::array<Channel, 3>> readMasks(const std::uint8_t* d, std::size_t size,
                                                const Layout& l)
{
    if (l.compression == kBiRgb) {
        if (l.bpp == 16)
            return std::array<Channel, 3>{Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
        // Serves 24 and 32 bits. At 32 the top byte falls outside all three masks and is ignored;
        // at 24 pixelAt() takes the bytes directly.
        return std::array<Channel, 3>{Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF)};
    }
    if ((l.compression != kBiBitfields && l.compression != kBiAlphaBitfields) ||
        (l.bpp != 16 && l.bpp != 32))
        return std::nullopt;
    // Behind a 40-byte header or inside a larger one, the masks sit at the same place.
    const std::size_t at = kFileHeaderSize + kInfoHeaderSize;
    // Three 4-byte masks from byte 54 on need 66 bytes, which readHeaders() has not ensured for a
    // 40-byte header. An alpha mask is not read.
    if (size < at + 12)
        return std::nullopt;
    return std::array<Channel, 3>{Channel(get32(d + at)), Channel(get32(d + at + 4)),
                                  Channel(get32(d + at + 8))};
}

// Call only for 1, 4 or 8 bits a pixel. The result has 2, 16 or 256 entries whatever count the
// file declares, so an index taken from the pixels cannot run past it.
std::optional<std::vector<Rgb>> readPalette(const std::uint8_t* d, std::size_t size,
                                            const Layout& l)
{
    const std::size_t entrySize = l.headerSize == kCoreHeaderSize ? 3 : 4;
    const std::uint32_t most = 1u << l.bpp;
    const std::uint32_t count =
        l.paletteCount == 0 || l.paletteCount > most ? most : l.paletteCount;
    const std::size_t at = kFileHeaderSize + l.headerSize;
    // Testing the offset first keeps size - at from wrapping, and dividing avoids a product that
    // could overflow.
    if (at > size || (size - at) / entrySize < count)
        return std::nullopt;
    std::vector<Rgb> palette(most); // indices past the table read as black
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = d + at + i * entrySize;
        // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped.
        palette[i] = {e[2], e[1], e[0]};
    }
    return palette;
}

// Whether the reader takes this depth with this compression.
bool readableKind(const Layout& l)
{
    switch (l.bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
        return l.compression == kBiRgb;
    case 16:
    case 32:
        return l.compression == kBiRgb || l.compression == kBiBitfields ||
               l.compression == kBiAlphaBitfields;
    default:
        return false;
    }
}

// Does no bounds checks: decodeBmp() has already made sure that the row holds pixel x and that the
// masks or palette match the depth.
Rgb pixelAt(const std::uint8_t* row, std::int64_t x, const Layout& l,
            const std::array<Channel, 3>& masks, const std::vector<Rgb>& palette)
{
    switch (l.bpp) {
    case 24: {
        const std::uint8_t* p = row + x * 3;
        return {p[2], p[1], p[0]};
    }
    case 16:
    case 32: {
        const std::uint32_t v = l.bpp == 16 ? get16(row + x * 2) : get32(row + x * 4);
        return {masks[0].value(v), masks[1].value(v), masks[2].value(v)};
    }
    default: {
        const std::int64_t bit = x * l.bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half.
        const int shift = 8 - l.bpp - static_cast<int>(bit % 8);
        const std::uint32_t index = (row[bit / 8] >> shift) & ((1u << l.bpp) - 1);
        return palette[index];
    }
    }
}

} // namespace

std::optional<BmpSize> bmpSize(const std::uint8_t* data, std::size_t size)
{
    if (!data)
        return std::nullopt;
    const std::optional<Layout> l = readHeaders(data, size);
    if (!l)
        return std::nullopt;
    return BmpSize{l->width, l->height};
}

// Leaves the size limits out on purpose, so a bitmap with an impossible size still counts as a
// readable kind.
bool bmpKindReadable(const std::uint8_t* data, std::size_t size)
{
    const std::optional<Layout> l = data ? readHeaders(data, size) : std::nullopt;
    return l && readableKind(*l);
}

Bytes encodeBmp(const RgbImage& image, int bitsPerPixel)
{
    if (image.empty() || (bitsPerPixel != 16 && bitsPerPixel != 24))
        return {};
    const std::size_t w = static_cast<std::size_t>(image.width());
    const std::size_t h = static_cast<std::size_t>(image.height());
    // Rounds the row up to a multiple of 4: 5 pixels at 24 bits take 15 bytes, and (15 + 3) & ~3 =
    // 16.
    const std::size_t stride =
        (w * static_cast<std::size_t>(bitsPerPixel / 8) + 3) & ~std::size_t{3};
    const std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
    const std::size_t total = offset + stride * h;

    Bytes out;
    // Reserving the full size lets the later resize() extend the buffer without moving it.
    out.reserve(total);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(total));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(offset));
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h)); // positive: bottom row first
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, kBiRgb);
    put32(out, static_cast<std::uint32_t>(stride * h));
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    // Both palette counts are zero, as these depths carry no palette.
    put32(out, 0);
    put32(out, 0);

    // The pixels are written into the whole buffer at once: rows bottom first,
    // each padded with zeros to its stride.
    out.resize(total, 0);
    std::uint8_t* rowOut = out.data() + offset;
    // The test comes before the decrement, so the unsigned counter runs from h - 1 to 0 and stops
    // without wrapping into the body.
    for (std::size_t r = h; r-- > 0; rowOut += stride) {
        const std::uint8_t* p = image.row(static_cast<int>(r));
        std::uint8_t* d = rowOut;
        if (bitsPerPixel == 24) {
            for (std::size_t x = 0; x < w; ++x, p += 3, d += 3) {
                d[0] = p[2];
                d[1] = p[1];
                d[2] = p[0];
            }
            continue;
        }
        for (std::size_t x = 0; x < w; ++x, p += 3, d += 2) {
            // Each channel loses its low 3 bits: (255, 128, 8) gives 31 << 10 | 16 << 5 | 1 =
            // 32257, or 0x7E01, stored as 01 7E.
            const unsigned v = ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3);
            d[0] = static_cast<std::uint8_t>(v & 0xFF);
            d[1] = static_cast<std::uint8_t>(v >> 8);
        }
    }
    return out;
}

std::optional<RgbImage> decodeBmp(const std::uint8_t* data, std::size_t size)
{
    if (!data)
        return std::nullopt;
    const std::optional<Layout> l = readLayout(data, size);
    if (!l || !readableKind(*l))
        return std::nullopt;
    const int bpp = l->bpp;

    // Channel has no default constructor, so zero masks stand in until readMasks() supplies real
    // ones; palette depths leave them unused.
    std::array<Channel, 3> masks{Channel(0), Channel(0), Channel(0)};
    std::vector<Rgb> palette;
    if (bpp <= 8) {
        auto p = readPalette(data, size, *l);
        if (!p)
            return std::nullopt;
        palette = std::move(*p);
    } else {
        auto m = readMasks(data, size, *l);
        if (!m)
            return std::nullopt;
        masks = *m;
    }

    // Rows fill whole 4-byte units: 10 pixels at 1 bit give (10 + 31) / 32 * 4 = 4 bytes of
    // stride, but only (10 + 7) / 8 = 2 bytes of data.
    const std::int64_t rowBits = l->width * bpp;
    const std::int64_t stride = (rowBits + 31) / 32 * 4;
    const std::int64_t lastRow = (rowBits + 7) / 8; // the last row may lack its padding
    // This one check covers all row reads below and comes before the image is allocated. The
    // offset is compared first so that size - pixelOffset cannot wrap.
    if (l->pixelOffset > size ||
        static_cast<std::int64_t>(size - l->pixelOffset) < stride * (l->height - 1) + lastRow)
        return std::nullopt;

    RgbImage image(static_cast<int>(l->width), static_cast<int>(l->height));
    for (std::int64_t r = 0; r < l->height; ++r) {
        // r counts rows as stored and y as shown; in a bottom-up file of 10 rows, stored row 0
        // goes to y = 9.
        const std::int64_t y = l->topDown ? r : l->height - 1 - r;
        const std::uint8_t* row = data + l->pixelOffset + r * stride;
        for (std::int64_t x = 0; x < l->width; ++x)
            image.setPixel(static_cast<int>(x), static_cast<int>(y),
                           pixelAt(row, x, *l, masks, palette));
    }
    return image;
}

std::optional<RgbImage> readBmpFile(const std::string& path)
{
    // A bitmap at the largest accepted size, 32 bits a pixel, with room for its headers.
    constexpr std::uintmax_t kMaxFile = static_cast<std::uintmax_t>(kBmpMaxPixels) * 4 + 65536;
    const auto bytes = readWholeFile(path, kMaxFile);
    if (!bytes)
        return std::nullopt;
    return decodeBmp(*bytes);
}

SaveResult writeBmpFile(const std::string& path, const RgbImage& image, int bitsPerPixel)
{
    const Bytes bytes = encodeBmp(image, bitsPerPixel);
    // An unsupported depth ends here as well, since encodeBmp() gives no bytes for it either.
    if (bytes.empty())
        return {SaveError::Write, "no picture to save"};
    return saveFileAtomically(path, bytes);
}

} // namespace tavrel
