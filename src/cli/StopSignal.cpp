/*
 * Holds the last stop signal in one flag of the type a signal handler may write; running code
 * polls it through received.
 */
#include "StopSignal.h"

#include <csignal>

namespace tavrel {

namespace {

volatile std::sig_atomic_t g_signal = 0;

} // namespace

namespace stopsignal {

void note(int sig)
{
    g_signal = sig;
}

int received()
{
    return g_signal;
}

void reset()
{
    g_signal = 0;
}

int exitStatus()
{
    // With no signal noted, the status is the one for SIGINT.
    return 128 + (g_signal != 0 ? static_cast<int>(g_signal) : SIGINT);
}

} // namespace stopsignal

} // namespace tavrel
