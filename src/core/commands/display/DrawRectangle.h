#pragma once

#include "commands/display/Drawing.h"

namespace tavrel {

struct RectangleParams {
    Point p1{};
    Point p2{};
    bool fill = false;           // "Fill Rectangle"
    bool fillBackground = false; // "Fill with Background Color"
};

// Draw Rectangle: both corners through the bounds rule, then 126, 68, 82
// ('~', 'D', 'R'), flags, x1, y1, x2, y2; log "Draw Rectangle: " with the
// compact byte list; ReadReply.
CommandResult drawRectangle(const RectangleParams& params, CommandContext& ctx);

} // namespace tavrel
