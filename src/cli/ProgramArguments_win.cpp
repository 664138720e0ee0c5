/*
 * Takes the arguments from the system's wide command line, without the program's own name, and
 * asks _isatty about the two output streams.
 */
#include "ProgramArguments.h"

#include "files/WidePath.h"

#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace tavrel {

std::vector<std::string> programArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // If the split fails, the narrow argv words are used unconverted.
    if (!wide)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

bool stderrIsTerminal()
{
    return ::_isatty(::_fileno(stderr)) != 0;
}

bool stdoutIsTerminal()
{
    return ::_isatty(::_fileno(stdout)) != 0;
}

} // namespace tavrel
