#include "CliCommand.h"

void addDisplayCommands(std::vector<CliCommand>& /*commands*/) {}
