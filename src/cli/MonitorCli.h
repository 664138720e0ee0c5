#pragma once

#include "CliCommand.h"

namespace tavrel {

// monitor [--adc LIST] [--pins] [--interval T] (--count N | --seconds S) [--csv FILE]
void addMonitorCommand(std::vector<CliCommand>& commands);

} // namespace tavrel
