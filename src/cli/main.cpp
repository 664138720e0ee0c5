#include "CliRunner.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    tavrel::SteadyClock clock;
    TextOperator op(stdout, stderr, ::isatty(STDERR_FILENO) != 0);
    CliRunner runner(tavrel::openPortHeadless, clock, op); // "emulator" without its window
    return runner.run(std::vector<std::string>(argv + 1, argv + argc));
}
