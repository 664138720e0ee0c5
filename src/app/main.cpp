#include "process/ProgramOutput.h"
#include "serial/BrokenPipe.h"
#include "window/CTavrel_InterfaceApp.h"
#include "window/ConsoleCommandLine.h"
#include "window/DisplayCheck.h"

#include <string>

int main(int argc, char** argv)
{
    tavrel::programoutput::attach(); // a window program on Windows: its texts go where it was
                                     // started from
    if (const auto answered = tavrel::consolecommandline::answerWithoutWindow(argc, argv))
        return *answered;
    tavrel::ignoreBrokenPipes(); // a line that went away is reported, never fatal
    if (!tavrel::displayAvailable()) {
        tavrel::programoutput::say("tavrel-interface",
                                   std::string("tavrel-interface: no display found.\n"
                                               "Run it under a virtual display instead: "
                                               "xvfb-run -a ") +
                                       argv[0] + "\n",
                                   true);
        return 1;
    }
    tavrel::CTavrel_InterfaceApp app(argc, argv);
    return app.InitInstance();
}
