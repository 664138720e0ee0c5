#include "SignalWatch.h"

#include <QSocketNotifier>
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
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t w = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalWatch::SignalWatch() = default;
SignalWatch::~SignalWatch() = default;

bool SignalWatch::install()
{
    // A client that leaves while an answer is on its way must not end the
    // emulator, nor a console that stopped reading the first line.
    std::signal(SIGPIPE, SIG_IGN);
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGUSR1})
        ::sigaction(signal, &action, nullptr);
    auto notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &SignalWatch::take);
    m_notifier = std::move(notifier);
    return true;
}

void SignalWatch::take()
{
    unsigned char byte = 0;
    for (;;) {
        const ssize_t r = ::read(g_pipe[0], &byte, 1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r != 1)
            return;
        if (byte == SIGUSR1)
            emit screenshotAsked();
        else
            emit endAsked();
    }
}

} // namespace tavrel::emulator
