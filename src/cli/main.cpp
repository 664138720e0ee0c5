#include "CliRunner.h"
#include "ProgramArguments.h"
#include "StopSignal.h"

int main(int argc, char** argv)
{
    StopSignal::install();
    tavrel::SteadyClock clock;
    TextOperator op(stdout, stderr, stderrIsTerminal());
    op.setEscapeControls(stdoutIsTerminal());              // piped or redirected: byte for byte
    CliRunner runner(tavrel::openPortHeadless, clock, op); // "emulator" without its window
    return runner.run(programArguments(argc, argv));
}
