#pragma once

#include "commands/CommandResult.h"
#include "image/RgbImage.h"

#include <cstdint>

namespace tavrel {

struct DisplayImageParams {
    std::int32_t x = 0; // the picture's top-left corner on the screen
    std::int32_t y = 0;
    RgbImage image;    // the fitted bitmap, 1 x 1 to 320 x 240
    int bitDepth = 16; // 16 (5-6-5) or 24 (red, green, blue)
};

// Display Image (button 1030): checks the top-left corner only, sends the
// 12-byte head 126, 68, 73 ('~', 'D', 'I'), x, y, w, h, depth, then every
// pixel, top row first. Format 24 pauses 1 ms after the pixels at x = 0, 100,
// 200 and 300 of each row. The stream goes a row at a time (in format 24, the
// runs between the pauses), so the module receives the same bytes and pauses
// with far fewer writes. Each run has left the PC before the pause or the
// progress step that follows it, so the module sees the pauses and the bar
// follows the line. A write that takes fewer bytes than asked, or whose bytes
// do not leave, ends the transmission there: a stalled line would otherwise
// cost a full write time-out for every row left. Then the log line
// "Display Image: 126, 68, 73, ..., ... : N bytes written" and ReadReply.
// Refused (with the bounds error report) when the corner is off the screen.
CommandResult displayImage(const DisplayImageParams& params, CommandContext& ctx);

// The head packet alone.
Bytes displayImageHead(const DisplayImageParams& params);

} // namespace tavrel
