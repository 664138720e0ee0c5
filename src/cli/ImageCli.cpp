#include "CliCommand.h"

void addImageCommands(std::vector<CliCommand>& /*commands*/) {}
