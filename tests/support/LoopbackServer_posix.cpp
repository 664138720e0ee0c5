/*
 * Plays the far end of a test's connection over POSIX sockets: the constructor leaves a listener
 * ready, accept() takes the one peer from it, and send() and receive() then work on that peer's
 * descriptor.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel::test {

LoopbackServer::LoopbackServer()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    m_listener = fd;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failure here leaves m_port at 0, so listening() is false; the destructor still closes a
    // descriptor that was opened.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd, 1) != 0)
        return;
    socklen_t len = sizeof a;
    // The zeroed address asked bind() for port 0, meaning any free one, so the number chosen has
    // to be read back.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        m_port = ntohs(a.sin_port);
}

LoopbackServer::~LoopbackServer()
{
    closePeer();
    if (m_listener >= 0)
        ::close(static_cast<int>(m_listener));
}

bool LoopbackServer::accept()
{
    m_peer = ::accept(static_cast<int>(m_listener), nullptr, nullptr);
    return m_peer >= 0;
}

int LoopbackServer::send(const std::uint8_t* data, int n)
{
    return static_cast<int>(::send(static_cast<int>(m_peer), data, static_cast<size_t>(n), 0));
}

int LoopbackServer::receive(std::uint8_t* buf, int n)
{
    // MSG_WAITALL holds out for all n bytes; a peer that closes early gives a shorter count, an
    // error -1.
    return static_cast<int>(
        ::recv(static_cast<int>(m_peer), buf, static_cast<size_t>(n), MSG_WAITALL));
}

void LoopbackServer::closePeer()
{
    if (m_peer >= 0)
        ::close(static_cast<int>(m_peer));
    // Cleared so that a second call, such as the destructor's, does not close a descriptor number
    // since reused.
    m_peer = -1;
}

} // namespace tavrel::test
