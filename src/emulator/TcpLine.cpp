/*
 * Serves a TCP port to one client at a time as a Line. create() resolves the host and listens on
 * the first address that works. Since readFd() gives the listening socket while nobody is
 * connected and the client's socket afterwards, onReadable() either accepts or reads, and hangUp()
 * leads back to waiting.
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
    // On failure errno is saved before close(), which could overwrite it.
    if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 4) != 0) {
        err = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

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
        error = host + ": " + ::gai_strerror(rc);
        return nullptr;
    }
    std::unique_ptr<TcpLine> line(new TcpLine);
    int err = 0;
    // Stops at the first address that can be listened on; if none can, err holds the reason of the
    // last one tried.
    for (const addrinfo* ai = found; ai && line->m_listen < 0; ai = ai->ai_next)
        line->m_listen = listenOn(ai, err);
    ::freeaddrinfo(found);
    if (line->m_listen < 0) {
        error = host + ":" + service + ": " + std::strerror(err);
        return nullptr;
    }
    // Asked of the socket, because with port 0 the system picks the number.
    line->m_port = boundPort(line->m_listen);
    return line;
}

TcpLine::~TcpLine()
{
    hangUp();
    if (m_listen >= 0)
        ::close(m_listen);
}

void TcpLine::onReadable(std::vector<std::uint8_t>& in)
{
    if (m_client < 0) {
        m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (m_client >= 0) {
            const int on = 1;
            ::setsockopt(m_client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        }
        // Nothing is read in this call: the loop asks for readFd() again and then watches the new
        // client. If the accept failed, m_client stays negative and the port is still watched.
        return;
    }
    std::uint8_t chunk[4096];
    // Reads until the socket is empty. An end of file (r == 0) or a lasting error falls through to
    // hangUp(); bytes already appended to `in` are kept.
    for (;;) {
        const ssize_t r = ::read(m_client, chunk, sizeof chunk);
        if (r > 0) {
            in.insert(in.end(), chunk, chunk + r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        hangUp(); // the client left; wait for the next
        return;
    }
}

void TcpLine::hangUp()
{
    // Output still queued for this client must not reach the next one. The listening socket stays
    // open.
    dropOutput();
    if (m_client >= 0)
        ::close(m_client);
    m_client = -1;
}

} // namespace tavrel::emulator
