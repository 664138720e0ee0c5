#include "CliCommand.h"

void addSdCommands(std::vector<CliCommand>& /*commands*/) {}
