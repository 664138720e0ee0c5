#pragma once

#include "commands/CommandResult.h"

#include <string>

namespace tavrel {

// The Set DAC dialog: channel 0 (the LED backlight) or 1 (spare), and the
// value's text, meant 0 to 255 but not checked.
struct DacParams {
    int channel = 0;
    std::string value = "0";
};

// Set DAC (button 1059): 126, 65, 68 ('~', 'A', 'D'), channel, the value as a
// sixteen-bit argument; discards unread input first, logs "Set DAC Channel: "
// with the compact byte list, then ReadReply.
CommandResult setDac(const DacParams& params, CommandContext& ctx);

Bytes setDacPacket(const DacParams& params);

} // namespace tavrel
