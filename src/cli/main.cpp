#include "CliRunner.h"
#include "ProgramArguments.h"

int main(int argc, char** argv)
{
    tavrel::SteadyClock clock;
    TextOperator op(stdout, stderr, stderrIsTerminal());
    CliRunner runner(tavrel::openPortHeadless, clock, op); // "emulator" without its window
    return runner.run(programArguments(argc, argv));
}
