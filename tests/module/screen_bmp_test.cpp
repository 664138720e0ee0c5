// Print Screen's bitmap is written straight from the framebuffer; it must be
// the very file the general bitmap writer makes of the same picture.

#include "Framebuffer.h"
#include "ScreenBmp.h"
#include "image/Bmp.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

using namespace tavrel::module;

TEST(ScreenBmp, isTheGeneralWritersTwentyFourBitFileOfTheScreen)
{
    Framebuffer screen;
    screen.fill(Framebuffer::pack565(10, 200, 30));
    // Every corner and a pixel of each pure colour, so rows and byte order show.
    screen.setPixel(0, 0, 0xF800);
    screen.setPixel(319, 0, 0x07E0);
    screen.setPixel(0, 239, 0x001F);
    screen.setPixel(319, 239, 0xFFFF);
    screen.setPixel(100, 50, 0x1234);

    RgbImage picture(screen.width(), screen.height());
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const std::uint32_t c = screen.rgb888(x, y);
            picture.setPixel(x, y,
                             {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                              static_cast<std::uint8_t>(c)});
        }
    }
    EXPECT_EQ(screenBmp(screen), encodeBmp(picture, 24));
    // Print Screen keeps its buffer: what an earlier file left in it never shows.
    std::vector<std::uint8_t> kept(encodeBmp(picture, 24).size(), 0xAA);
    screenBmp(screen, kept);
    EXPECT_EQ(kept, encodeBmp(picture, 24));
}

TEST(ScreenBmp, fillCoversEveryPixelWithTheColour)
{
    Framebuffer screen;
    for (const std::uint16_t colour :
         {std::uint16_t{0x1234}, std::uint16_t{0xFFFF}, std::uint16_t{0}}) {
        screen.fill(colour);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                ASSERT_EQ(screen.pixel(x, y), colour) << x << "," << y;
    }
}

} // namespace
} // namespace tavrel::test
