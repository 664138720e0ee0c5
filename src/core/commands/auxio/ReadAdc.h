#pragma once

#include "commands/CommandResult.h"

namespace tavrel {

// The channel picked in the Read ADC dialog: 0 spare, 1 to 3 the
// accelerometer's X, Y and Z axes.
struct AdcParams {
    int channel = 0;
};

// Read ADC (button 1058): 126, 65, 65 ('~', 'A', 'A'), channel; discards
// unread input first and logs "Read ADC: " with the compact byte list. The
// module answers two data bytes (low byte first) and then its status byte.
// The value is shown in a message box; the status byte is read only once the
// box is closed. Fewer than two data bytes abort the command: "Invalid data.
// Operation aborted.", and no status byte is read.
CommandResult readAdc(const AdcParams& params, CommandContext& ctx);

Bytes readAdcPacket(const AdcParams& params);

} // namespace tavrel
