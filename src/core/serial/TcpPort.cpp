#include "serial/TcpPort.h"

#include "protocol/Numbers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel {

namespace {

bool splitHostPort(const std::string& rest, std::string& host, std::string& port)
{
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size())
        return false;
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return true;
}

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

bool TcpPort::isTcpName(const std::string& name)
{
    return name.rfind(kScheme, 0) == 0;
}

std::unique_ptr<TcpPort> TcpPort::open(const std::string& name, const std::string& baudText,
                                       OpenError& error, Clock* clock)
{
    error = {};
    std::string host, service;
    if (!isTcpName(name) || !splitHostPort(name.substr(std::strlen(kScheme)), host, service)) {
        error = {OpenStep::Create, "A network port is written socket://HOST:PORT."};
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        error = {OpenStep::Create,
                 "Cannot find " + host + ":" + service + ": " + ::gai_strerror(rc)};
        return nullptr;
    }
    int err = 0;
    int fd = -1;
    for (const addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next)
        fd = connectWithin(ai, kConnectTimeoutMs, err);
    ::freeaddrinfo(list);
    if (fd < 0) {
        error = {OpenStep::Create,
                 "Cannot connect to " + host + ":" + service + ": " + std::strerror(err)};
        return nullptr;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::unique_ptr<TcpPort> port(new TcpPort);
    port->m_fd = fd;
    port->modelLine(textToLong(baudText), clock);
    return port;
}

TcpPort::~TcpPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace tavrel
