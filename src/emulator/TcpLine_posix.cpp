/*
 * Opens a listening TCP socket for a host and port and hands it out as a line, with failures
 * returned as text. The resolver may give several addresses; they are tried in order until one
 * listens, and the port is then read back from the socket itself.
 */
#include "TcpLine.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel::emulator {

namespace {

int listenOn(const addrinfo* ai, int& err)
{
    const int fd =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 4) != 0) {
        // Saved before close(), which may set errno itself.
        err = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Port 0 lets the system choose a free port, so the bound number has to be asked for. Gives 0 when
// it cannot be read.
int boundPort(int fd)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    if (addr.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return 0;
}

} // namespace

std::unique_ptr<TcpLine> TcpLine::create(const std::string& host, int port, std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0) {
        // The resolver has its own error codes, which strerror() does not know.
        error = host + ": " + ::gai_strerror(rc);
        return nullptr;
    }
    // Holds the failure of the last address tried, so that is the one reported.
    int err = 0;
    int listenFd = -1;
    for (const addrinfo* ai = found; ai && listenFd < 0; ai = ai->ai_next)
        listenFd = listenOn(ai, err);
    ::freeaddrinfo(found);
    if (listenFd < 0) {
        error = host + ":" + service + ": " + std::strerror(err);
        return nullptr;
    }
    return std::unique_ptr<TcpLine>(new TcpLine(listenFd, boundPort(listenFd)));
}

bool TcpLine::adopted(int fd)
{
    // Small writes go out at once instead of waiting for earlier ones to be acknowledged.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

} // namespace tavrel::emulator
