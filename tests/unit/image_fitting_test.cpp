/*
 * Checks the size and the content of what fitImage returns for each resize option. The sources are
 * pictures whose pixels encode their own coordinates, so a pixel of the result reveals which
 * source pixel it was taken from. Sizes are run from a table, while the separate tests look at
 * cropping, scaling and the empty picture.
 */
#include "image/Fitting.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tavrel::test {
namespace {

// Every pixel tells where it came from: red and green the low bits of x and y,
// blue their high bits.
Rgb marker(int x, int y)
{
    // Distinct for coordinates below 4096, as each high part has four bits of blue. (3500, 2500)
    // gives red 172, green 196 and blue 13 * 16 + 9 = 217.
    return {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
            static_cast<std::uint8_t>(((x >> 8) << 4) | (y >> 8))};
}

RgbImage marked(int w, int h)
{
    RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, marker(x, y));
    return img;
}

// Source size, option, requested size and the size the result must have.
struct FitCase {
    int srcW, srcH;
    ResizeOption option;
    int askW, askH;
    int fitW, fitH;
};

class FitSizes : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitSizes, FittedBitmapHasTheExpectedSize)
{
    const FitCase c = GetParam();
    const RgbImage fitted = fitImage(marked(c.srcW, c.srcH), c.option, c.askW, c.askH);
    EXPECT_EQ(fitted.width(), c.fitW);
    EXPECT_EQ(fitted.height(), c.fitH);
}

INSTANTIATE_TEST_SUITE_P(
    EachOption, FitSizes,
    ::testing::Values(FitCase{640, 480, ResizeOption::NoResize, 320, 240, 320, 240},
                      FitCase{1000, 100, ResizeOption::NoResize, 320, 240, 320, 100},
                      FitCase{100, 80, ResizeOption::NoResize, 320, 240, 100, 80},
                      FitCase{640, 480, ResizeOption::Maximize, 320, 240, 320, 240},
                      FitCase{1000, 100, ResizeOption::Maximize, 320, 240, 320, 240},
                      FitCase{100, 80, ResizeOption::Maximize, 320, 240, 320, 240},
                      FitCase{320, 240, ResizeOption::Maximize, 320, 240, 320, 240},
                      FitCase{640, 480, ResizeOption::ResizeTo, 100, 50, 100, 50},
                      FitCase{1000, 100, ResizeOption::ResizeTo, 100, 50, 100, 50},
                      FitCase{100, 80, ResizeOption::ResizeTo, 100, 50, 100, 50},
                      FitCase{100, 80, ResizeOption::ResizeTo, 1, 1, 1, 1},
                      // Whatever was typed, the bitmap stays within 1 x 1 and 320 x 240.
                      FitCase{100, 80, ResizeOption::ResizeTo, 0, 0, 1, 1},
                      FitCase{100, 80, ResizeOption::ResizeTo, -5, 1000, 1, 240},
                      FitCase{100, 80, ResizeOption::ResizeTo, 321, 241, 320, 240},
                      FitCase{1, 1, ResizeOption::NoResize, 320, 240, 1, 1},
                      FitCase{5000, 1, ResizeOption::NoResize, 320, 240, 320, 1}));

TEST(Fitting, NoResizeKeepsTheTopLeftPixelsUnchanged)
{
    // Without a requested size the crop still ends at 320 x 240, so (319, 239) is the last pixel.
    const RgbImage fitted = fitImage(marked(640, 480), ResizeOption::NoResize);
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {123, 45}})
        EXPECT_EQ(fitted.pixel(x, y), marker(x, y)) << x << "," << y;
}

TEST(Fitting, ScalingStretchesEachAxisOnItsOwnAndReachesBothEdges)
{
    // 100 x 80 to 320 x 240: 3.2 in x, 3 in y.
    const RgbImage fitted = fitImage(marked(100, 80), ResizeOption::Maximize);
    EXPECT_EQ(fitted.pixel(0, 0), marker(0, 0));
    EXPECT_EQ(fitted.pixel(319, 239), marker(99, 79));
    // The expected pixels agree with sampling at pixel centres: x = 2 gives 2.5 / 3.2 = 0.78, so
    // column 0, and x = 4 gives 4.5 / 3.2 = 1.4, so column 1.
    EXPECT_EQ(fitted.pixel(2, 2), marker(0, 0));
    EXPECT_EQ(fitted.pixel(4, 3), marker(1, 1));
    EXPECT_EQ(fitted.pixel(160, 120), marker(50, 40));

    // Shrinking 4000 x 3000 keeps the corners' pixels near the corners.
    const RgbImage small = fitImage(marked(4000, 3000), ResizeOption::ResizeTo, 4, 3);
    // One result pixel covers 1000 source pixels each way, and its centre is at 500. Sampling from
    // the left edge would give marker(0, 0) instead.
    EXPECT_EQ(small.pixel(0, 0), marker(500, 500));
    EXPECT_EQ(small.pixel(3, 2), marker(3500, 2500));

    // The same size is an exact copy.
    const RgbImage same = marked(320, 240);
    EXPECT_EQ(fitImage(same, ResizeOption::Maximize), same);
}

TEST(Fitting, AnEmptySourceStaysEmpty)
{
    // An empty source has no pixel to sample, so even the options that enlarge must return an
    // empty picture and not one of 10 x 10.
    for (ResizeOption o : {ResizeOption::NoResize, ResizeOption::Maximize, ResizeOption::ResizeTo})
        EXPECT_TRUE(fitImage(RgbImage(), o, 10, 10).empty());
}

} // namespace
} // namespace tavrel::test
