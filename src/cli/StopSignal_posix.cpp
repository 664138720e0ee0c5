#include "StopSignal.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavrel::stopsignal {

namespace {

volatile std::sig_atomic_t g_nullInput = -1; // /dev/null, open while a script comes on stdin

extern "C" void onStopSignal(int sig)
{
    note(sig);
    // A read of standard input that waits, or is about to, finds the end of
    // input instead: an interrupted read is restarted on the new descriptor.
    if (g_nullInput >= 0)
        ::dup2(g_nullInput, STDIN_FILENO);
}

} // namespace

void install()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags =
        0; // no SA_RESTART: a blocked open, read or wait returns EINTR and sees the stop
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void endInputOnStop()
{
    if (g_nullInput < 0)
        g_nullInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace tavrel::stopsignal
