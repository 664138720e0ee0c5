#include "StopSignal.h"

#include <csignal>

namespace tavrel::stopsignal {

namespace {

extern "C" void onStopSignal(int sig)
{
    note(sig);
}

} // namespace

void install()
{
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

void endInputOnStop()
{
    // Nothing to prepare here: the handler only notes the signal, and the
    // script ends as soon as its next line has been read.
}

} // namespace tavrel::stopsignal
