#include "CliRunner.h"
#include "ProgramArguments.h"

int main(int argc, char** argv)
{
    tavrel::SteadyClock clock;
    TextOperator op(stdout, stderr, stderrIsTerminal());
    op.setEscapeControls(stdoutIsTerminal());              // piped or redirected: byte for byte
    CliRunner runner(tavrel::openPortHeadless, clock, op); // "emulator" without its window
    return runner.run(programArguments(argc, argv));
}
