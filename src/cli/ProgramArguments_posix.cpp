/*
 * Passes on the argument words after argv[0] unchanged and asks isatty about the two output
 * streams.
 */
#include "ProgramArguments.h"

#include <unistd.h>

namespace tavrel {

std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool stderrIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

bool stdoutIsTerminal()
{
    return ::isatty(STDOUT_FILENO) != 0;
}

} // namespace tavrel
