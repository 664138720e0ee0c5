#pragma once

#include "commands/CommandResult.h"

#include <cstdint>
#include <string>

namespace tavrel {

// Get Pin Status (button 1061), no dialog: 126, 65, 71 ('~', 'A', 'G');
// discards unread input first and logs "Get Pin State: " with the compact
// byte list. The module answers its status byte (ReadReply), then one byte
// whose bit n is the level of pin P(16 + n). That byte is shown in a message
// box, P23 first; when it does not come, "Invalid data. Operation aborted.".
// A bad status byte does not stop the data byte being read.
CommandResult getPinStatus(CommandContext& ctx);

// "10100101" for 165: bit 7 (P23) first, bit 0 (P16) last.
std::string pinLevelDigits(std::uint8_t levels);

} // namespace tavrel
