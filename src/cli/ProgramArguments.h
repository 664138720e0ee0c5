#pragma once

#include <string>
#include <vector>

namespace tavrel {

// The command line after the program name, each word in UTF-8 (on Windows
// taken from the system's UTF-16 command line, so file names beyond the
// code page survive). One file per platform.
std::vector<std::string> programArguments(int argc, char** argv);
// Whether standard error goes to a terminal (the progress line is shown then),
// and whether standard output does (control characters are shown escaped then).
bool stderrIsTerminal();
bool stdoutIsTerminal();

} // namespace tavrel
