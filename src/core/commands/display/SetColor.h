#pragma once

#include "commands/CommandResult.h"
#include "protocol/Colour.h"

namespace tavrel {

struct ColorParams {
    ColorRef color = kBlack; // what the picker holds
};

// The picker colour bytes in packet order: red, green, blue.
Bytes pickerColorBytes(ColorRef color);

// Set Background Color: 126, 71, 66 ('~', 'G', 'B'), red, green, blue; fixed
// log "Set Background Color: ", ReadReply.
CommandResult setBackgroundColor(const ColorParams& params, CommandContext& ctx);

// Set Foreground Color: 126, 71, 70 ('~', 'G', 'F'), red, green, blue; fixed
// log "Set Foreground Color: ", ReadReply.
CommandResult setForegroundColor(const ColorParams& params, CommandContext& ctx);

} // namespace tavrel
