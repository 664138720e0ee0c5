/*
 * Wraps the POSIX socket calls so that callers see counts, kLater or kFailed in place of errno
 * values. A listener is made by trying each resolved address in turn, and its accepted clients are
 * set non-blocking and close-on-exec as they are taken. Interrupted accepts, reads and writes are
 * repeated here. Failures leave their cause in errno, which lastError() turns into text, so it
 * must be asked before another call changes it.
 */
#include "lines/SocketIo.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel::emulator::socketio {

namespace {

int listenOn(const addrinfo* ai, int receiveBuffer)
{
    const int fd =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0)
        return -1;
    // Lets a restarted emulator bind its port again while old connections on it are still in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The buffer size is set before listen, so that accepted sockets inherit it.
    if ((receiveBuffer > 0 &&
         ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer) != 0) ||
        ::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 4) != 0) {
        // close() may change errno, and listenTcp() still has to report why the bind or listen
        // failed.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

int portOf(int fd)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // Asks the socket itself, since with port 0 the system picks the number at bind time. The port
    // is stored in network byte order.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    if (addr.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return 0;
}

} // namespace

int listenTcp(const std::string& host, int port, int receiveBuffer, int& boundPort,
              std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0) {
        // getaddrinfo returns its own error codes, which strerror would not explain.
        error = host + ": " + ::gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    for (const addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next)
        fd = listenOn(ai, receiveBuffer);
    ::freeaddrinfo(found);
    if (fd < 0) {
        error = host + ":" + service + ": " + lastError();
        return -1;
    }
    boundPort = portOf(fd);
    return fd;
}

bool answersOnLoopback(int port)
{
    // Left blocking on purpose: a non-blocking connect could return before it is known whether
    // anything answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

int acceptClient(int listenFd)
{
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // Every failure but an interruption gives -1, the same as when nobody waits.
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

long receive(int fd, void* buf, std::size_t n, bool peek)
{
    for (;;) {
        const ssize_t r = ::recv(fd, buf, n, peek ? MSG_PEEK : 0);
        if (r >= 0)
            return static_cast<long>(r);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kLater : kFailed;
    }
}

long send(int fd, const void* data, std::size_t n)
{
    for (;;) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which ends the
        // process by default.
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w >= 0)
            return static_cast<long>(w);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kLater : kFailed;
    }
}

bool hasLeft(int fd)
{
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    int unread = 0;
    // A client that sent 3 bytes and closed shows POLLRDHUP, but FIONREAD gives 3, so it has not
    // left yet. Once those bytes are read the answer becomes true.
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR)) &&
           ::ioctl(fd, FIONREAD, &unread) == 0 && unread == 0;
}

void noDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void close(int fd)
{
    ::close(fd);
}

std::string lastError()
{
    return std::strerror(errno);
}

} // namespace tavrel::emulator::socketio
