#pragma once

#include "commands/display/Drawing.h"

namespace tavrel {

struct LineParams {
    Point p1{};
    Point p2{};
};

// Draw Line: both points through the bounds rule, then 126, 68, 76
// ('~', 'D', 'L'), x1, y1, x2, y2; fixed log "Draw Line: " of all eleven
// bytes; ReadReply.
CommandResult drawLine(const LineParams& params, CommandContext& ctx);

} // namespace tavrel
