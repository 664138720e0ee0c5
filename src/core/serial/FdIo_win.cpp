/*
 * Moves bytes over Winsock sockets and sorts each result into the outcomes and ready bits the port
 * layer works with. A caller waits in waitFor() and then makes one transfer; when that moves
 * nothing, the last Winsock error decides between retry, hang-up and failure. The descriptor is a
 * socket carried in an int, so each call widens it back first. Nothing is kept between calls.
 */
#include "serial/FdIo.h"

#include <climits>
#include <winsock2.h>

namespace tavrel::fdio {

namespace {

SOCKET socketOf(int fd)
{
    // Widening keeps the sign, so -1 becomes INVALID_SOCKET.
    return static_cast<SOCKET>(static_cast<std::intptr_t>(fd));
}

bool isHangUpError(int err)
{
    return err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAENOTCONN ||
           err == WSAESHUTDOWN || err == WSAENOTSOCK || err == WSAENETRESET;
}

Transfer outcomeOf(int r)
{
    if (r > 0)
        return {Outcome::Moved, static_cast<std::size_t>(r)};
    if (r == 0)
        return {Outcome::HangUp};
    const int err = ::WSAGetLastError();
    if (err == WSAEINTR)
        return {Outcome::Interrupted};
    if (err == WSAEWOULDBLOCK)
        return {Outcome::WouldBlock};
    return {isHangUpError(err) ? Outcome::HangUp : Outcome::Failed};
}

int clampedLength(std::size_t n)
{
    // Winsock takes the length as an int; a larger request is cut to INT_MAX and comes back as a
    // short count.
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

} // namespace

Transfer readSome(int fd, std::uint8_t* buf, std::size_t n)
{
    return outcomeOf(::recv(socketOf(fd), reinterpret_cast<char*>(buf), clampedLength(n), 0));
}

Transfer writeSome(int fd, const std::uint8_t* data, std::size_t n)
{
    const int w = ::send(socketOf(fd), reinterpret_cast<const char*>(data), clampedLength(n), 0);
    // outcomeOf() would take 0 for a hang-up, which holds for recv but not for send.
    if (w == 0)
        return {Outcome::WouldBlock};
    return outcomeOf(w);
}

unsigned waitFor(int fd, bool forWrite, std::int64_t untilMs)
{
    for (;;) {
        // Worked out anew on each pass, so an interrupted wait does not stretch the deadline.
        const std::int64_t left = untilMs - monotonicMs();
        if (left <= 0)
            return 0;
        WSAPOLLFD p{socketOf(fd), static_cast<SHORT>(forWrite ? POLLWRNORM : POLLRDNORM), 0};
        const int r = ::WSAPoll(&p, 1, static_cast<INT>(left));
        if (r == 0)
            return 0;
        if (r == SOCKET_ERROR) {
            if (::WSAGetLastError() == WSAEINTR)
                continue;
            return kHangUp;
        }
        unsigned ready = 0;
        if (p.revents & POLLRDNORM)
            ready |= kReadable;
        if (p.revents & POLLWRNORM)
            ready |= kWritable;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
            ready |= kHangUp;
        return ready;
    }
}

void endWaitsWhen(bool (*)())
{
    // Ctrl-C comes on a thread of its own here and interrupts no wait; a
    // read ends by its time-out and the command sees the stop after it.
}

void closeFd(int fd)
{
    ::closesocket(socketOf(fd));
}

} // namespace tavrel::fdio
