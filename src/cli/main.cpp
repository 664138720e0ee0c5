#include "CliRunner.h"
#include "StopSignal.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    StopSignal::install();
    tavrel::SteadyClock clock;
    TextOperator op(stdout, stderr, ::isatty(STDERR_FILENO) != 0);
    op.setEscapeControls(::isatty(STDOUT_FILENO) != 0);    // piped or redirected: byte for byte
    CliRunner runner(tavrel::openPortHeadless, clock, op); // "emulator" without its window
    return runner.run(std::vector<std::string>(argv + 1, argv + argc));
}
