#include "CliCommand.h"

void addAuxioCommands(std::vector<CliCommand>& /*commands*/) {}
