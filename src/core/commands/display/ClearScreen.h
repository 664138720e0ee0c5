#pragma once

#include "commands/Command.h"

namespace tavrel {

// Clear Screen: 126, 71, 69 ('~', 'G', 'E'), no discard, fixed log "Erase Screen: ", ReadReply.
Outcome clearScreen(CommandContext& ctx);

} // namespace tavrel
