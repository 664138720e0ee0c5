#pragma once

#include "commands/display/ReadPixelColor.h"

namespace tavrel {

// Set Pixel: bounds rule, then 126, 68, 83 ('~', 'D', 'S'), x, y after
// discarding unread input; fixed log "Set Pixel: " listing the first five
// bytes (y is not shown); ReadReply.
CommandResult setPixel(const PixelParams& params, CommandContext& ctx);

} // namespace tavrel
