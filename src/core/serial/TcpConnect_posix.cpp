/*
 * Makes a TCP connection with a time limit for each address. connectTcp() resolves the name and
 * hands the addresses one by one to connectWithin(), which starts a non-blocking connect and polls
 * for its end. The first socket to connect is returned, still non-blocking.
 */
#include "serial/TcpConnect.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel {

namespace {

// Connects without blocking longer than the connect time-out.
int connectWithin(const addrinfo* ai, int timeoutMs, int& err)
{
    const int fd =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        err = errno;
        ::close(fd);
        return -1;
    }
    // The socket turns writable when the connect ends, well or badly, so SO_ERROR has to tell
    // which.
    pollfd p{fd, POLLOUT, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    int soErr = 0;
    socklen_t len = sizeof soErr;
    if (r <= 0) {
        err = r == 0 ? ETIMEDOUT : errno;
    } else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len) == 0 && soErr == 0) {
        return fd;
    } else {
        err = soErr;
    }
    ::close(fd);
    return -1;
}

} // namespace

int connectTcp(const std::string& host, const std::string& service, int timeoutMs,
               std::string& cause)
{
    addrinfo hints{};
    // IPv4 and IPv6 addresses are both wanted.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        cause = "Cannot find " + host + ":" + service + ": " + ::gai_strerror(rc);
        return -1;
    }
    int err = 0;
    int fd = -1;
    // `err` keeps the reason of the last address tried. The limit is per address: two silent ones
    // at 3000 ms take about 6 s.
    for (const addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next)
        fd = connectWithin(ai, timeoutMs, err);
    ::freeaddrinfo(list);
    if (fd < 0) {
        cause = "Cannot connect to " + host + ":" + service + ": " + std::strerror(err);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace tavrel
