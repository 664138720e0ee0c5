#pragma once

#include "commands/CommandResult.h"
#include "commands/display/Drawing.h"
#include "protocol/Colour.h"

#include <optional>

namespace tavrel {

// Set Pixel and Read Pixel Color: one point.
struct PixelParams {
    Point at{};
};

// The colour answer: waits 1 ms, reads four bytes b0 (shown only), red,
// green, blue. Four bytes append "\r\n> Foreground color set to 24-bit color
// response: b0, r, g, b" and give the colour; fewer append
// "\r\n> Invalid color response!" and give none. No status byte follows;
// b0 stands for it in `answer`.
std::optional<ColorRef> ReadColorReply(Port& port, Clock& clock, Operator& op,
                                       Answer* answer = nullptr);

// Read Pixel Color: bounds rule, then 126, 71, 82 ('~', 'G', 'R'), x, y after
// discarding unread input; log "Read Pixel: " with the compact byte list;
// ReadColorReply. The caller puts the colour (values.pixel, there whenever
// the four bytes came) into the foreground picker. Done only for a whole
// answer whose first byte is 6.
CommandResult readPixelColor(const PixelParams& params, CommandContext& ctx);

} // namespace tavrel
