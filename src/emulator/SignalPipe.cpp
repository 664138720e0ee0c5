/*
 * Carries signals from the handler to the event loop through one pipe per process. install() makes
 * the pipe before it sets the handlers, and the loop then watches readFd() and calls take() until
 * it returns 0.
 */
#include "SignalPipe.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavrel::emulator {

namespace {

// The one place a signal handler can reach: set once before any handler runs.
int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int signal)
{
    // write() may change errno, which the interrupted code could be about to check.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t w = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

bool SignalPipe::install(std::initializer_list<int> which)
{
    // Later calls reuse the pipe. Being non-blocking, it never stalls the handler when full and
    // lets take() return when empty.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : which)
        ::sigaction(signal, &action, nullptr);
    return true;
}

int SignalPipe::readFd()
{
    return g_pipe[0];
}

int SignalPipe::take()
{
    unsigned char byte = 0;
    for (;;) {
        const ssize_t r = ::read(g_pipe[0], &byte, 1);
        if (r == 1)
            return byte;
        if (r < 0 && errno == EINTR)
            continue;
        return 0;
    }
}

} // namespace tavrel::emulator
