/*
 * Checks that pictures survive the trip to bitmap bytes and back, and that the decoder reads
 * layouts the encoder does not write. Round trips start from gradient pictures, and le32 reads
 * header fields straight out of the encoded bytes, so a matching mistake in encoder and decoder
 * would still show. Palette, bit-field and 32-bit files are assembled byte by byte with handMade,
 * while broken ones are mostly a good file with one field patched. The last test goes through the
 * disk in a scratch folder.
 */
#include "image/Bmp.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// Each channel follows its own formula, so swapped channels, rows or columns change the picture.
// The casts wrap at 256: pixel (0, 0) is {0, 7, 0} and (1, 0) is {37, 7, 11}.
RgbImage gradient(int w, int h)
{
    RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         {static_cast<std::uint8_t>(x * 37 + y),
                          static_cast<std::uint8_t>(y * 53 + 7),
                          static_cast<std::uint8_t>((x ^ y) * 11)});
    return img;
}

// The caller must make sure that at + 3 lies inside b. Only the top byte needs the cast: the
// others are promoted to int and still fit after their shift, but 128 << 24 would not.
std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Only the low 16 bits of v are stored, low byte first; anything above them is dropped.
void put16(Bytes& b, std::uint32_t v)
{
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}
// Writing the low half first keeps the whole value little-endian: 0x00FF8000 becomes 00 80 FF 00.
void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A bitmap made by hand: file header, info header of headerSize bytes (40 or
// more; masks at byte 54 when given), then the pixel rows as listed.
Bytes handMade(std::int32_t w, std::int32_t h, int bpp, std::uint32_t compression,
               std::initializer_list<std::uint32_t> masks, const Bytes& pixels,
               std::uint32_t headerSize = 40)
{
    Bytes b{'B', 'M'};
    // With a 40-byte header the masks follow it and push the pixels back, so three masks give 14 +
    // 40 + 12 = 66. A longer header already has room for them, so 124 bytes give 138.
    const std::uint32_t offset =
        14 + headerSize + (headerSize == 40 ? static_cast<std::uint32_t>(masks.size()) * 4 : 0);
    put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, headerSize);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bpp));
    put32(b, compression);
    // These five zero fields take the header from byte 34 to byte 54, which is where the masks
    // must start.
    for (int i = 0; i < 5; ++i)
        put32(b, 0);
    for (std::uint32_t m : masks)
        put32(b, m);
    // Fills the rest of a longer header with zeros, from byte 66 to 138 for three masks in 124
    // bytes. With a 40-byte header the size is already right and nothing changes.
    b.resize(offset, 0);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST(Bmp, TwentyFourBitsRoundTripExactlyAndPadRowsToFourBytes)
{
    // The widths cover each possible padding: 1, 2, 3, 0 and 1 bytes for widths 1 to 5, and none
    // for a full 320.
    for (int w : {1, 2, 3, 4, 5, 320}) {
        const RgbImage img = gradient(w, 3);
        const Bytes file = encodeBmp(img, 24);
        // Rounds the row up to a multiple of four: width 5 has 15 bytes of pixels, and 18 / 4 * 4
        // gives 16.
        const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
        // Has to stop the test on failure, because the checks below index into the file.
        ASSERT_EQ(file.size(), 54 + stride * 3) << w;
        EXPECT_EQ(le32(file, 2), file.size());
        EXPECT_EQ(le32(file, 10), 54u);
        EXPECT_EQ(le32(file, 14), 40u);
        EXPECT_EQ(file[28], 24);
        EXPECT_EQ(le32(file, 30), 0u) << "uncompressed";
        const auto back = decodeBmp(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, img) << w;
    }
}

TEST(Bmp, RowsGoBottomUpSoReadersShowThePictureUpright)
{
    RgbImage img(1, 2);
    img.setPixel(0, 0, {255, 0, 0}); // top: red
    img.setPixel(0, 1, {0, 0, 255}); // bottom: blue
    const Bytes file = encodeBmp(img, 24);
    EXPECT_EQ(static_cast<std::int32_t>(le32(file, 22)), 2) << "positive height: bottom-up";
    EXPECT_EQ((Bytes{file[54], file[55], file[56]}), (Bytes{255, 0, 0}))
        << "first row stored is the bottom one, blue first";
    // A row is three bytes of pixel and one of padding, so the second stored row starts at 54 + 4
    // = 58. It holds the top pixel, red, as blue, green, red.
    EXPECT_EQ((Bytes{file[58], file[59], file[60]}), (Bytes{0, 0, 255}));
}

TEST(Bmp, SixteenBitsArePlainFiveFiveFiveSoGreenKeepsFiveBits)
{
    RgbImage img(2, 1);
    img.setPixel(0, 0, {255, 255, 255});
    img.setPixel(1, 0, {0x84, 0x86, 0x8F}); // green's sixth bit (0x04) is lost, unlike 5-6-5
    const Bytes file = encodeBmp(img, 16);
    ASSERT_EQ(file.size(), 54u + 4);
    EXPECT_EQ(file[28], 16);
    EXPECT_EQ(le32(file, 30), 0u);
    EXPECT_EQ(file[54], 0xFF);
    EXPECT_EQ(file[55], 0x7F) << "top bit unused";
    const std::uint32_t v = file[56] | (file[57] << 8);
    // The channels lose their low three bits: 0x84 and 0x86 both become 16, and 0x8F becomes 17.
    EXPECT_EQ(v, (16u << 10) | (16u << 5) | 17u);
    const auto back = decodeBmp(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixel(0, 0), (Rgb{255, 255, 255}));
    const Rgb c = back->pixel(1, 0);
    EXPECT_EQ(c.red >> 3, 0x84 >> 3);
    EXPECT_EQ(c.green >> 3, 0x86 >> 3);
    EXPECT_EQ(c.blue >> 3, 0x8F >> 3);
    EXPECT_EQ(c.green, c.red) << "5 bits of green, widened the same way as red";
    EXPECT_EQ(c.red, 0x84) << "16 of 31 widens to 132 by repeating its bits";
    // 17 widens to 17 * 8 + 17 / 4 = 136 + 4 = 140, so the original 0x8F does not come back
    // exactly.
    EXPECT_EQ(c.blue, 0x8C);
}

// A refusal is an empty byte vector. Depths 8 and 32 are refused here although decodeBmp reads
// both, so the two directions do not accept the same set.
TEST(Bmp, EncodeRefusesOtherDepthsAndEmptyImages)
{
    EXPECT_TRUE(encodeBmp(RgbImage(), 24).empty());
    EXPECT_TRUE(encodeBmp(gradient(2, 2), 32).empty());
    EXPECT_TRUE(encodeBmp(gradient(2, 2), 8).empty());
}

TEST(Bmp, DecodesBitfieldMasksTopDownAndThirtyTwoBits)
{
    // 5-6-5 by bit fields, top-down: pure red, pure green, pure blue, white.
    Bytes px;
    for (std::uint32_t v : {0xF800u, 0x07E0u, 0x001Fu, 0xFFFFu, 0x1841u, 0u})
        put16(px, v);
    // Six 16-bit pixels already fill 12 bytes, a multiple of four, so this word lies behind the
    // row. The decoder must accept such extra bytes.
    put16(px, 0);
    auto img = decodeBmp(handMade(6, -1, 16, 3, {0xF800, 0x07E0, 0x001F}, px));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(img->pixel(1, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(img->pixel(2, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(img->pixel(3, 0), (Rgb{255, 255, 255}));
    // 0x1841 splits into 3, 2 and 1. Repeating the top bits adds nothing to values this small, so
    // they widen to 3 * 8, 2 * 4 and 1 * 8.
    EXPECT_EQ(img->pixel(4, 0), (Rgb{0x18, 0x08, 0x08}))
        << "red 3 of 31, green 2 of 63, blue 1 of 31";

    // Same masks inside a 124-byte header.
    img = decodeBmp(handMade(1, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, Bytes{0xE0, 0x07, 0, 0}, 124));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(0, 0), (Rgb{0, 255, 0}));

    // 32 bits, uncompressed (blue, green, red, unused), two rows bottom-up.
    img = decodeBmp(handMade(1, 2, 32, 0, {}, Bytes{1, 2, 3, 99, 4, 5, 6, 99}));
    ASSERT_TRUE(img);
    // The height is positive, so the first stored row is y = 1. The fourth byte, 99, must not
    // reach the picture.
    EXPECT_EQ(img->pixel(0, 1), (Rgb{3, 2, 1}));
    EXPECT_EQ(img->pixel(0, 0), (Rgb{6, 5, 4}));

    // 24 bits top-down.
    img = decodeBmp(handMade(1, -2, 24, 0, {}, Bytes{1, 2, 3, 0, 4, 5, 6, 0}));
    // A negative height stores the top row first, so the rows come back in file order. Each has
    // one byte of padding.
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(0, 0), (Rgb{3, 2, 1}));
    EXPECT_EQ(img->pixel(0, 1), (Rgb{6, 5, 4}));
}

TEST(Bmp, DecodesPalettePictures)
{
    // Starts with the bare 54 bytes of headers; palette and indices are appended below. The file
    // size field keeps its 54 while the file grows to 66 bytes, and the decoder is expected to
    // read it all the same.
    Bytes b = handMade(3, 1, 8, 0, {}, Bytes{});
    // Palette of two entries (blue, green, red, reserved), then the indices.
    b.resize(54);
    put32(b, 0x00000000);
    put32(b, 0x00FF8000);
    b[46] = 2; // colours used
    const std::uint32_t offset = static_cast<std::uint32_t>(b.size());
    // The palette moves the pixels to 54 + 2 * 4 = 62. That fits in one byte, so the other three
    // bytes of the field can stay zero.
    b[10] = offset & 255;
    // Three pixels of one byte each need a row of four, so the last index is only padding.
    for (std::uint8_t i : {1, 0, 1, 0})
        b.push_back(i);
    const auto img = decodeBmp(b);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(0, 0), (Rgb{255, 128, 0}));
    EXPECT_EQ(img->pixel(1, 0), (Rgb{0, 0, 0}));
}

TEST(Bmp, MalformedInputIsRefusedWithoutReadingPastTheEnd)
{
    const Bytes good = encodeBmp(gradient(5, 4), 24);
    ASSERT_TRUE(decodeBmp(good));
    // Every truncation is refused (run under the address sanitizer for the bounds).
    for (std::size_t n = 0; n < good.size() - 1; ++n) {
        // The good file has 54 + 4 * 16 = 118 bytes and n ends at 116, so even the longest cut
        // loses part of the last pixel. Copying gives each cut a buffer of its own, which lets the
        // sanitizer notice a read past n.
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(decodeBmp(cut.data(), cut.size())) << n;
    }
    EXPECT_FALSE(decodeBmp(nullptr, 0));

    // Overwrites four bytes, little-endian, in a fresh copy, so the cases do not build on each
    // other. The caller keeps at + 3 inside the file.
    auto patched = [&](std::size_t at, std::uint32_t v) {
        Bytes b = good;
        b[at] = v & 255;
        b[at + 1] = (v >> 8) & 255;
        b[at + 2] = (v >> 16) & 255;
        b[at + 3] = (v >> 24) & 255;
        return b;
    };
    EXPECT_FALSE(decodeBmp(patched(0, 0x00004D43))) << "signature";
    EXPECT_FALSE(decodeBmp(patched(18, 0))) << "width 0";
    EXPECT_FALSE(decodeBmp(patched(18, 0xFFFFFFFF))) << "negative width";
    EXPECT_FALSE(decodeBmp(patched(22, 0))) << "height 0";
    // This height has no positive counterpart in 32 bits, so a decoder that simply negates it to
    // get the row count would overflow.
    EXPECT_FALSE(decodeBmp(patched(22, 0x80000000))) << "most negative height";
    EXPECT_FALSE(decodeBmp(patched(18, 100000))) << "absurd width";
    EXPECT_FALSE(decodeBmp(patched(18, 20000))) << "claims more rows than the file holds";
    EXPECT_FALSE(decodeBmp(patched(10, 0xFFFFFFF0))) << "pixel offset past the end";
    EXPECT_FALSE(decodeBmp(patched(14, 0xFFFFFFF0))) << "header larger than the file";
    EXPECT_FALSE(decodeBmp(patched(14, 20))) << "unknown header";
    EXPECT_FALSE(decodeBmp(patched(30, 1))) << "run-length compressed";
    EXPECT_FALSE(decodeBmp(patched(30, 3))) << "bit fields on 24 bits";
    Bytes depth = good;
    depth[28] = 7;
    EXPECT_FALSE(decodeBmp(depth)) << "no such depth";
    // A huge 1-bit picture in a small file, and a huge one that would fit its claim.
    EXPECT_FALSE(decodeBmp(handMade(30000, 30000, 1, 0, {}, Bytes(8, 0))));
    // The claimed pixels take 32768 * 98304 = 3221225472 bytes, more than a signed 32-bit number
    // holds, so the size check must be done in a wider type.
    EXPECT_FALSE(decodeBmp(handMade(32768, 32768, 24, 0, {}, Bytes(16, 0))));
}

TEST(Bmp, FilesAreWrittenWholeOrNotAtAll)
{
    const test::ScratchFolder folder("tavrel_bmp_");
    const fs::path dir = folder.path();
    const std::string path = (dir / "out.bmp").string();
    const RgbImage img = gradient(7, 5);

    ASSERT_TRUE(writeBmpFile(path, img, 24).ok());
    auto back = readBmpFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img);

    // Overwriting replaces the file; no temporary file is left beside it.
    ASSERT_TRUE(writeBmpFile(path, gradient(2, 2), 16).ok());
    back = readBmpFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 2);
    // Counts the folder's entries: one means that only out.bmp is there after two saves.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A folder that does not exist: refused at opening, nothing made.
    const SaveResult missing = writeBmpFile((dir / "none" / "x.bmp").string(), img, 24);
    EXPECT_EQ(missing.error, SaveError::Open);
    EXPECT_FALSE(readBmpFile((dir / "none" / "x.bmp").string()));
    EXPECT_FALSE(readBmpFile(dir.string())) << "a folder is no picture";
}

} // namespace
} // namespace tavrel::test
