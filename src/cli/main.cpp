#include "CliRunner.h"
#include "StopSignal.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    StopSignal::install();
    tavrel::SteadyClock clock;
    TextOperator op(stdout, stderr, ::isatty(STDERR_FILENO) != 0);
    CliRunner runner(tavrel::openPortHeadless, clock, op); // "emulator" without its window
    return runner.run(std::vector<std::string>(argv + 1, argv + argc));
}
