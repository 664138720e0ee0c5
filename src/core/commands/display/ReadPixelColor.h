#pragma once

#include "commands/Command.h"
#include "commands/display/Drawing.h"
#include "protocol/Colour.h"

#include <optional>

namespace tavrel {

// Set Pixel and Read Pixel Color: one point.
struct PixelParams {
    Point at{};
};

struct ReadPixelResult {
    Outcome outcome = Outcome::Failed;
    std::optional<ColorRef> color; // for the foreground picker; none when the answer fell short
};

// The colour answer: waits 1 ms, reads four bytes b0 (shown only), red,
// green, blue. Four bytes append "\r\n> Foreground color set to 24-bit color
// response: b0, r, g, b" and give the colour; fewer append
// "\r\n> Invalid color response!" and give none. No status byte follows.
std::optional<ColorRef> ReadColorReply(Port& port, Clock& clock, Operator& op,
                                       std::uint8_t* b0 = nullptr);

// Read Pixel Color: bounds rule, then 126, 71, 82 ('~', 'G', 'R'), x, y after
// discarding unread input; log "Read Pixel: " with the compact byte list;
// ReadColorReply. The caller puts the colour into the foreground picker.
// Done only for a whole answer whose first byte is 6.
ReadPixelResult readPixelColor(const PixelParams& params, CommandContext& ctx);

} // namespace tavrel
