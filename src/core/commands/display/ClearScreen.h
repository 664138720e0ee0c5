#pragma once

#include "commands/CommandResult.h"

namespace tavrel {

// Clear Screen: 126, 71, 69 ('~', 'G', 'E'), no discard, fixed log "Erase Screen: ", ReadReply.
CommandResult clearScreen(CommandContext& ctx);

} // namespace tavrel
