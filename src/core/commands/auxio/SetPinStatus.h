#pragma once

#include "commands/CommandResult.h"

namespace tavrel {

// The Set Pin Status dialog after OK: the pin 16 to 23 (P16 to P23), the
// direction (0 input, 1 output) and the output state (0 low, 1 high).
struct PinParams {
    int pin = 16;
    int direction = 0;
    int state = 0;
};

// Set Pin Status (button 1060): 126, 65, 83 ('~', 'A', 'S'), pin, direction,
// state; the state is sent whatever the direction. Discards unread input
// first, logs "Set Pin State: " with the compact byte list, then ReadReply.
CommandResult setPinStatus(const PinParams& params, CommandContext& ctx);

Bytes setPinStatusPacket(const PinParams& params);

} // namespace tavrel
