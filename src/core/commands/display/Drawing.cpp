#include "commands/display/Drawing.h"

#include <string>

#include "protocol/Bounds.h"
#include "protocol/Numbers.h"

namespace tavrel {

Point pointFromText(const std::string& x, const std::string& y)
{
    return Point{textToLong(x), textToLong(y)};
}

bool checkBounds(const std::vector<Point>& points, Operator& op)
{
    for (const Point& p : points) {
        if (IsOutOfBounds(p.x, p.y)) {
            reportOutOfBounds(op);
            op.appendStatus("\r\nThe point is X " + std::to_string(p.x) + ", Y " +
                            std::to_string(p.y) + ": X must be 0 to " +
                            std::to_string(kScreenWidth - 1) + " and Y 0 to " +
                            std::to_string(kScreenHeight - 1) + ".");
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
