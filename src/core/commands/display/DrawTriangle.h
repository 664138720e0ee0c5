#pragma once

#include "commands/display/Drawing.h"

namespace tavrel {

struct TriangleParams {
    Point p1{};
    Point p2{};
    Point p3{};
    bool solid = false;          // "Solid Triangle"
    bool fillBackground = false; // "Fill with Background Color"
};

// Draw Triangle: the three points through the bounds rule, then 126, 68, 84
// ('~', 'D', 'T'), flags, x1, y1, x2, y2, x3, y3; log "Draw Triangle: " with
// the compact byte list; ReadReply.
CommandResult drawTriangle(const TriangleParams& params, CommandContext& ctx);

} // namespace tavrel
