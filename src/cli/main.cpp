#include "CliRunner.h"
#include "ProgramArguments.h"
#include "StopSignal.h"
#include "serial/BrokenPipe.h"

int main(int argc, char** argv)
{
    using namespace tavrel;
    ignoreBrokenPipes(); // a line that went away is reported, never fatal
    stopsignal::install();
    SteadyClock clock;
    TextOperator op(stdout, stderr, stderrIsTerminal());
    op.setEscapeControls(stdoutIsTerminal());      // piped or redirected: byte for byte
    CliRunner runner(openPortHeadless, clock, op); // "emulator" without its window
    runner.setOpenerWithOptions(headlessOpener);
    return runner.run(programArguments(argc, argv));
}
