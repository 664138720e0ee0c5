// Where the emulator's window opens beside the console that started it, and
// how the rectangle it is given on its command line is read.
#include "window/WindowPlace.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

using namespace tavrel::emulator;

// The console and the screen share one coordinate system. The width and height are those of the
// window to place, and the expected point is its top left corner.
struct PlaceCase {
    const char* what;
    ScreenRect console;
    int width;
    int height;
    ScreenRect screen;
    ScreenPoint expected;
};

TEST(EmulatorWindowPlace, opensBesideTheConsoleWhereThereIsRoom)
{
    const ScreenRect screen{0, 0, 1920, 1080};
    // With the gap of 8, the right side starts at 100 + 850 + 8 = 958 and the left at 1000 - 8 -
    // 700 = 292. Where neither side fits, the roomier one is taken and the window pushed back onto
    // the screen: 230 pixels right against 200 left gives 1280 - 700 = 580, over the console. In
    // the next row the left would start at 400 - 8 - 700 = -308 and becomes 0. The height is
    // clamped likewise: 1080 - 600 = 480.
    const PlaceCase cases[] = {
        {"room on the right", {100, 50, 850, 540}, 700, 600, screen, {958, 50}},
        {"room only on the left", {1000, 50, 850, 540}, 700, 600, screen, {292, 50}},
        {"right preferred when both fit", {600, 10, 400, 300}, 500, 400, screen, {1008, 10}},
        {"neither fits: the roomier side, kept on the screen",
         {200, 0, 850, 540},
         700,
         600,
         {0, 0, 1280, 1024},
         {580, 0}},
        {"neither fits, more room left", {400, 0, 850, 540}, 700, 600, {0, 0, 1280, 1024}, {0, 0}},
        {"console low on the screen: the window rises to fit",
         {0, 700, 850, 540},
         700,
         600,
         screen,
         {858, 480}},
        {"second screen to the right of the first",
         {2000, 100, 850, 540},
         700,
         600,
         {1920, 0, 2560, 1440},
         {2858, 100}},
        {"window larger than the screen: its corner stays on it",
         {0, 0, 100, 100},
         3000,
         2000,
         screen,
         {0, 0}},
    };
    for (const PlaceCase& c : cases) {
        const ScreenPoint p = placeBeside(c.console, c.width, c.height, c.screen, 8);
        EXPECT_EQ(p, c.expected) << c.what << ": got " << p.x << "," << p.y;
        // Never over the console when a side has room for the window.
        const bool fitsASide = c.screen.right() - c.console.right() - 8 >= c.width ||
                               c.console.x - 8 - c.screen.x >= c.width;
        // Overlap is allowed only when neither side has room for the window and its gap, so those
        // rows skip this check.
        if (fitsASide) {
            EXPECT_TRUE(p.x >= c.console.right() || p.x + c.width <= c.console.x) << c.what;
        }
    }
}

TEST(EmulatorWindowPlace, takesTheRoomiestLayoutThatFitsBeside)
{
    // The screen at 2x with the panel beside, at 1x beside, at 1x with the panel below.
    const std::vector<ScreenSize> sizes{{900, 520}, {600, 560}, {480, 600}};
    // The expected value is an index into sizes, whose order is the order of preference.
    struct Case {
        const char* what;
        ScreenRect console;
        ScreenRect screen;
        std::size_t expected;
    };
    // A console ending at 850 leaves 1920 - 858 = 1062 on the right, enough for 900. On 1600 the
    // 742 left over takes the 600 layout, and on 1366 the 508 takes the 480 one. Height counts
    // too: a screen 500 high is too low for all three, and the last index is the fallback.
    const Case cases[] = {
        {"room for the largest on the right", {0, 0, 850, 565}, {0, 0, 1920, 1080}, 0},
        {"room for the largest on the left", {1060, 0, 850, 565}, {0, 0, 1920, 1080}, 0},
        {"1600 wide, console at the left edge", {0, 0, 850, 565}, {0, 0, 1600, 1000}, 1},
        {"1366 wide, console at the left edge", {0, 0, 850, 565}, {0, 0, 1366, 768}, 2},
        {"a screen too low for any: the smallest", {0, 0, 850, 480}, {0, 0, 1920, 500}, 2},
        {"no room anywhere: the smallest", {300, 0, 850, 565}, {0, 0, 1366, 768}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstFitting(c.console, sizes, c.screen, 8), c.expected) << c.what;
    // An empty list also gives 0, which is then no valid index, so a caller must not look it up
    // unchecked.
    EXPECT_EQ(firstFitting({0, 0, 10, 10}, {}, {0, 0, 100, 100}, 8), 0u);
}

TEST(EmulatorWindowPlace, readsTheConsoleRectangle)
{
    // A position may be negative, as on a screen left of the first, but a width or height must be
    // above zero. Blanks, trailing text and numbers too large for an int are refused.
    EXPECT_EQ(parseScreenRect("10,20,800,600"), (ScreenRect{10, 20, 800, 600}));
    EXPECT_EQ(parseScreenRect("-1920,-5,800,600"), (ScreenRect{-1920, -5, 800, 600}));
    for (const char* bad :
         {"", "10,20,800", "10,20,800,600,1", "10,20,0,600", "10,20,800,-1", "a,20,800,600",
          "10, 20,800,600", "10,20,800,600x", ",20,800,600", "99999999999,0,1,1"})
        EXPECT_FALSE(parseScreenRect(bad)) << bad;
}

TEST(EmulatorWindowPlace, takesTheConsoleFromScreenPixelsIntoItsOwnScale)
{
    // The console says where it is in the screen's pixels; the emulator may
    // draw at another scale, on a screen that need not be the first.
    struct Case {
        const char* what;
        ScreenRect pixels;
        ScreenRect screen; // in the emulator's units
        // Pixels per unit of the emulator's own scale.
        double ratio;
        ScreenRect expected;
        bool on;
    };
    // Sizes are divided by the ratio and halves round up: 1105 / 2 = 552.5 becomes 553. For the
    // position only the distance from the screen's origin is divided, so the second screen gives
    // 2560 + 100 / 2 = 2610. In the last row the middle lands at 1330 + 848 / 2 = 1754, past the
    // screen's right edge at 1280, so it is not centred there.
    const Case cases[] = {
        {"unscaled", {413, 80, 1696, 1105}, {0, 0, 2560, 1440}, 1.0, {413, 80, 1696, 1105}, true},
        {"twice the size",
         {413, 80, 1696, 1105},
         {0, 0, 1280, 720},
         2.0,
         {207, 40, 848, 553},
         true},
        {"second screen at twice the size",
         {2560 + 100, 60, 1696, 1105},
         {2560, 0, 1280, 720},
         2.0,
         {2610, 30, 848, 553},
         true},
        {"one and a half",
         {300, 150, 1200, 900},
         {0, 0, 1280, 720},
         1.5,
         {200, 100, 800, 600},
         true},
        {"centred on the other screen",
         {2560 + 100, 60, 1696, 1105},
         {0, 0, 1280, 720},
         2.0,
         {1330, 30, 848, 553},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inUnitsOf(c.pixels, c.screen, c.ratio), c.expected) << c.what;
        EXPECT_EQ(centredOn(c.pixels, c.screen, c.ratio), c.on) << c.what;
    }
}

} // namespace
} // namespace tavrel::test
