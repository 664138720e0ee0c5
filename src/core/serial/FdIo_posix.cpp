#include "serial/FdIo.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel::fdio {

namespace {

// The one thing this layer keeps for the whole process: set by main() before
// any port opens, read by every wait.
std::atomic<bool (*)()> g_stopAsked{nullptr};

bool stopAsked()
{
    bool (*const asked)() = g_stopAsked.load();
    return asked != nullptr && asked();
}

bool isHangUpError(int err)
{
    return err == EIO || err == EPIPE || err == ECONNRESET || err == ENXIO || err == EBADF ||
           err == ENOTCONN;
}

Transfer outcomeOf(ssize_t r)
{
    if (r > 0)
        return {Outcome::Moved, static_cast<std::size_t>(r)};
    if (r == 0)
        return {Outcome::HangUp};
    if (errno == EINTR)
        return {Outcome::Interrupted};
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return {Outcome::WouldBlock};
    return {isHangUpError(errno) ? Outcome::HangUp : Outcome::Failed};
}

} // namespace

Transfer readSome(int fd, std::uint8_t* buf, std::size_t n)
{
    return outcomeOf(::read(fd, buf, n));
}

Transfer writeSome(int fd, const std::uint8_t* data, std::size_t n)
{
    // On a socket whose peer has gone the write fails with EPIPE instead of
    // raising SIGPIPE; a terminal is no socket and takes a plain write.
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0 && errno == ENOTSOCK)
        w = ::write(fd, data, n);
    if (w == 0)
        return {Outcome::WouldBlock}; // a write of 0 is no hang-up
    return outcomeOf(w);
}

void endWaitsWhen(bool (*stopAsked)())
{
    g_stopAsked = stopAsked;
}

unsigned waitFor(int fd, bool forWrite, std::int64_t untilMs)
{
    for (;;) {
        const std::int64_t left = untilMs - monotonicMs();
        if (left <= 0 || stopAsked())
            return 0;
        pollfd p{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r == 0)
            return 0;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return kHangUp;
        }
        unsigned ready = 0;
        if (p.revents & POLLIN)
            ready |= kReadable;
        if (p.revents & POLLOUT)
            ready |= kWritable;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
            ready |= kHangUp;
        return ready;
    }
}

void closeFd(int fd)
{
    ::close(fd);
}

} // namespace tavrel::fdio
