#pragma once

#include "commands/CommandResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

// A point as typed into a dialog: coordinates converted, not yet checked.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Both texts of a point through the text-to-number rule.
Point pointFromText(const std::string& x, const std::string& y);

// The bounds rule over the points in order: at the first one off the screen
// the bounds error report is given and false returned; nothing else happens.
bool checkBounds(const std::vector<Point>& points, Operator& op);

// x then y as sixteen-bit arguments.
void appendPoint(Bytes& buf, Point p);

// The option flags of Draw Triangle, Draw Circle and Draw Rectangle: 1 for the
// first check box (solid or fill), plus 2 for "Fill with Background Color".
constexpr std::uint8_t optionFlags(bool solid, bool fillBackground)
{
    return static_cast<std::uint8_t>((solid ? 1 : 0) + (fillBackground ? 2 : 0));
}

} // namespace tavrel
