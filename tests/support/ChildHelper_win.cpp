// A small program the Windows tests of ChildProcess start. What it does is
// chosen by its first argument:
//   print ARGS...   prints its other arguments joined by '|' as one line, then stays
//   exit            ends at once with status 7, printing nothing
//   log             writes "to the log" on standard error, prints "ready", ends
//   own-child       starts "print grandchild" with ChildProcess, prints that
//                   program's id, and ends without a word to it
#include "emulatorlink/ChildProcess.h"
#include "emulatorlink/ExecutableFolder.h"
#include "files/WidePath.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>
// After windows.h:
#include <shellapi.h>

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "print") {
        // The arguments as Windows splits the command line, in UTF-8.
        int n = 0;
        wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
        std::string line;
        for (int i = 2; i < n; ++i) {
            if (i > 2)
                line += '|';
            line += tavrel::utf8FromWide(wide[i]);
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::printf("\n");
        std::fflush(stdout);
        ::Sleep(60000);
        return 0;
    }
    if (mode == "exit")
        return 7;
    if (mode == "log") {
        std::fprintf(stderr, "to the log\n");
        std::printf("ready\n");
        return 0;
    }
    if (mode == "own-child") {
        std::string error, line;
        auto child =
            tavrel::ChildProcess::start(tavrel::ownExecutableFolder() + "\\tavrel_test_child.exe",
                                        {"print", "grandchild"}, error);
        if (!child || !child->readFirstLine(5000, line, error))
            return 2;
        std::printf("%ld\n", static_cast<long>(child->pid()));
        std::fflush(stdout);
        ::TerminateProcess(::GetCurrentProcess(), 0); // no destructor runs
    }
    return 1;
}
