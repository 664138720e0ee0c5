/*
 * Holds the steps the drawing commands share: making a point from text, checking points and
 * appending them to a packet.
 */
#include "commands/display/Drawing.h"

#include "protocol/Bounds.h"
#include "protocol/Numbers.h"

namespace tavrel {

Point pointFromText(const std::string& x, const std::string& y)
{
    return Point{textToLong(x), textToLong(y)};
}

bool checkBounds(const std::vector<Point>& points, Operator& op)
{
    // An empty list passes, as no point fails.
    for (const Point& p : points) {
        if (IsOutOfBounds(p.x, p.y)) {
            reportOutOfBounds(op);
            return false;
        }
    }
    return true;
}

void appendPoint(Bytes& buf, Point p)
{
    appendSixteen(buf, p.x);
    appendSixteen(buf, p.y);
}

} // namespace tavrel
