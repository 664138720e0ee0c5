#include "CTavrel_InterfaceApp.h"
#include "ConsoleCommandLine.h"
#include "DisplayCheck.h"
#include "serial/BrokenPipe.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto answered = tavrel::consolecommandline::answerWithoutWindow(argc, argv))
        return *answered;
    tavrel::ignoreBrokenPipes(); // a line that went away is reported, never fatal
    if (!tavrel::displayAvailable()) {
        std::fprintf(stderr,
                     "tavrel-interface: no display found.\n"
                     "Run it under a virtual display instead: xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    tavrel::CTavrel_InterfaceApp app(argc, argv);
    return app.InitInstance();
}
