#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::emulator {

// A rectangle on the screen, in pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; } // one past the last column
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Reads "X,Y,W,H" (whole numbers, W and H above 0). Nullopt when malformed.
std::optional<ScreenRect> parseScreenRect(const std::string& text);

// A program drawing at `ratio` screen pixels to its own unit (2 at
// QT_SCALE_FACTOR=2) places windows in units of its own; a screen's top-left
// corner is the same in both. `pixels` (in screen pixels) in the units of such
// a program, on the screen at `screen` (in its units); `ratio` above 0.
ScreenRect inUnitsOf(const ScreenRect& pixels, const ScreenRect& screen, double ratio);
// Whether `pixels` (in screen pixels) has its centre on that screen.
bool centredOn(const ScreenRect& pixels, const ScreenRect& screen, double ratio);

// Where a window of `width` x `height` opens beside `other` on `screen`, its
// top edge level with the other's: to the right when it fits there, else to
// the left when it fits there, else on the side with more room; kept within
// the screen as far as its size allows.
ScreenPoint placeBeside(const ScreenRect& other, int width, int height, const ScreenRect& screen,
                        int gap);

// Of a window's possible sizes, roomiest first, the first that fits beside
// `other` on `screen` (to its right or left, and in height); the last, the
// smallest, when none does.
std::size_t firstFitting(const ScreenRect& other, const std::vector<ScreenSize>& sizes,
                         const ScreenRect& screen, int gap);

} // namespace tavrel::emulator
