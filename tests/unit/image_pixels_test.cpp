/*
 * Pins down the bytes of single pixels, the order of pixels in a stream and the five-byte header
 * that the data file puts before them.
 */
#include "image/ImageDataFile.h"
#include "image/PixelFormat.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

struct PixelCase {
    Rgb colour;
    int depth;
    Bytes wire;
};

class PixelEncoding : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelEncoding, OnePixelGoesOutAsTheModuleExpects)
{
    const PixelCase c = GetParam();
    // A picture of one pixel makes the stream exactly that pixel's bytes: two at depth 16, low
    // byte first, and three at depth 24 in the order red, green, blue.
    EXPECT_EQ(pixelStream(RgbImage(1, 1, c.colour), c.depth), c.wire);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PixelEncoding,
    ::testing::Values(
        PixelCase{{255, 0, 0}, 16, {0x00, 0xF8}}, PixelCase{{0, 255, 0}, 16, {0xE0, 0x07}},
        PixelCase{{0, 0, 255}, 16, {0x1F, 0x00}}, PixelCase{{255, 255, 255}, 16, {0xFF, 0xFF}},
        PixelCase{{128, 128, 128}, 16, {0x10, 0x84}}, PixelCase{{255, 128, 0}, 16, {0x00, 0xFC}},
        PixelCase{{7, 3, 7}, 16, {0x00, 0x00}}, // low bits dropped, not rounded
        PixelCase{{255, 128, 0}, 24, {0xFF, 0x80, 0x00}}, PixelCase{{1, 2, 3}, 24, {1, 2, 3}}));

TEST(PixelStream, RowsTopFirstEachLeftToRight)
{
    RgbImage img(2, 2);
    img.setPixel(0, 0, {1, 2, 3});
    img.setPixel(1, 0, {4, 5, 6});
    img.setPixel(0, 1, {7, 8, 9});
    img.setPixel(1, 1, {10, 11, 12});
    // No padding comes between the rows, unlike in a bitmap file.
    EXPECT_EQ(pixelStream(img, 24), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ImageDataFile, HeaderThenPixels)
{
    const RgbImage orange(1, 1, {255, 128, 0});
    // Width and height take two bytes each, low byte first, and the depth one: 0x18 is 24.
    EXPECT_EQ(imageDataFile(orange, 24), (Bytes{0x01, 0x00, 0x01, 0x00, 0x18, 0xFF, 0x80, 0x00}));
    EXPECT_EQ(imageDataFile(orange, 16), (Bytes{0x01, 0x00, 0x01, 0x00, 0x10, 0x00, 0xFC}));

    const Bytes full = imageDataFile(RgbImage(320, 240, {9, 9, 9}), 16);
    // 320 * 240 * 2 bytes of pixels and 5 of header.
    ASSERT_EQ(full.size(), 153605u);
    // 320 is 0x0140, so it is stored as 40 01.
    EXPECT_EQ(Bytes(full.begin(), full.begin() + 5), (Bytes{0x40, 0x01, 0xF0, 0x00, 0x10}));
    EXPECT_EQ(imageDataFile(RgbImage(320, 240), 24).size(), 230405u);
}

} // namespace
} // namespace tavrel::test
