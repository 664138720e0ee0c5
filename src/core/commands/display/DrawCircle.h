#pragma once

#include "commands/display/Drawing.h"

namespace tavrel {

struct CircleParams {
    Point centre{};
    std::int32_t radius = 3;     // not checked: any value goes out as its low 16 bits
    bool solid = false;          // "Solid Circle"
    bool fillBackground = false; // "Fill with Background Color"
};

// Draw Circle: the centre through the bounds rule, then 126, 68, 67
// ('~', 'D', 'C'), flags, x, y, radius; log "Draw Circle: " with the compact
// byte list; ReadReply.
CommandResult drawCircle(const CircleParams& params, CommandContext& ctx);

} // namespace tavrel
