/*
 * Works out where a window goes beside another one, using plain integer rectangles and no Qt. Text
 * is parsed into a rectangle in pixels, matched to a screen by its centre and converted to that
 * screen's units; the size and position are then chosen from the room left and right of it.
 */
#include "window/WindowPlace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavrel::emulator {

namespace {

// Moves `p` past the number only on success; a number too large for int fails as well.
bool readInt(const char*& p, const char* end, int& out)
{
    const auto [next, ec] = std::from_chars(p, end, out);
    if (ec != std::errc() || next == p)
        return false;
    p = next;
    return true;
}

int clampInto(int value, int low, int high)
{
    // A window larger than the screen keeps its top-left corner on it.
    return std::max(low, std::min(value, high));
}

} // namespace

// Takes exactly four comma-separated integers, without spaces: "-1280,0,800,600" passes, since
// only width and height must be positive.
std::optional<ScreenRect> parseScreenRect(const std::string& text)
{
    ScreenRect r;
    const char* p = text.data();
    const char* end = p + text.size();
    int* fields[] = {&r.x, &r.y, &r.width, &r.height};
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && (p == end || *p++ != ','))
            return std::nullopt;
        if (!readInt(p, end, *fields[i]))
            return std::nullopt;
    }
    if (p != end || r.width <= 0 || r.height <= 0)
        return std::nullopt;
    return r;
}

// Only the distance from the screen's origin is scaled: with the screen at 1920 and ratio 2, pixel
// 3000 becomes 1920 + 540 = 2460.
ScreenRect inUnitsOf(const ScreenRect& pixels, const ScreenRect& screen, double ratio)
{
    const auto units = [ratio](int value) { return static_cast<int>(std::lround(value / ratio)); };
    return {screen.x + units(pixels.x - screen.x), screen.y + units(pixels.y - screen.y),
            units(pixels.width), units(pixels.height)};
}

// The far edges are excluded, so a centre on the border of two adjoining screens counts for one of
// them.
bool centredOn(const ScreenRect& pixels, const ScreenRect& screen, double ratio)
{
    const double x = pixels.x + pixels.width / 2.0;
    const double y = pixels.y + pixels.height / 2.0;
    return x >= screen.x && x < screen.x + screen.width * ratio && y >= screen.y &&
           y < screen.y + screen.height * ratio;
}

// The right side wins if the window fits there or the left has no more room. With room for
// neither, the clamp lets it overlap `other`: a 600-wide window put at 708 on a screen ending at
// 1280 moves back to 680.
ScreenPoint placeBeside(const ScreenRect& other, int width, int height, const ScreenRect& screen,
                        int gap)
{
    const int roomRight = screen.right() - (other.right() + gap);
    const int roomLeft = (other.x - gap) - screen.x;
    int x = 0;
    if (roomRight >= width || roomRight >= roomLeft)
        x = other.right() + gap;
    else
        x = other.x - gap - width;
    x = clampInto(x, screen.x, screen.right() - width);
    const int y = clampInto(other.y, screen.y, screen.y + screen.height - height);
    return {x, y};
}

// Earlier sizes are preferred. Height is held against the whole screen, as placeBeside can slide
// the window up; if none fits, the last is taken.
std::size_t firstFitting(const ScreenRect& other, const std::vector<ScreenSize>& sizes,
                         const ScreenRect& screen, int gap)
{
    const int roomRight = screen.right() - (other.right() + gap);
    const int roomLeft = (other.x - gap) - screen.x;
    const int widest = std::max(roomRight, roomLeft);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].width <= widest && sizes[i].height <= screen.height)
            return i;
    }
    return sizes.empty() ? 0 : sizes.size() - 1;
}

} // namespace tavrel::emulator
