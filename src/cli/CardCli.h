#pragma once

#include "CliCommand.h"

namespace tavrel {

// The card as a folder and the screen as a picture: sd-ls, capture, and the
// several-file forms of sd-get and sd-send.
void addCardCommands(std::vector<CliCommand>& commands);

// sd-get --to DIR NAME... and sd-send PCFILE...: every name checked first
// (all refusals listed, exit 2, nothing sent), then one file after another
// until the first that fails.
CommandResult getSeveral(const std::vector<std::string>& args, CliEnv& env);
CommandResult sendSeveral(const std::vector<std::string>& args, CliEnv& env);

} // namespace tavrel
