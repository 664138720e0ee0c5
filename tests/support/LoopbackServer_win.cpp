/*
 * Plays the far end of a test's connection over Winsock. Each object starts Winsock before its
 * first socket call and ends it after closing its sockets. Handles are kept as signed integers
 * with -1 for none, and sock() turns them back for the calls.
 */
#include "LoopbackServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace tavrel::test {

namespace {

SOCKET sock(std::intptr_t s)
{
    return static_cast<SOCKET>(s);
}

} // namespace

LoopbackServer::LoopbackServer()
{
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data); // balanced by WSACleanup below
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // SOCKET is unsigned, so INVALID_SOCKET is mapped to -1 for the sign tests used in this class.
    m_listener = s == INVALID_SOCKET ? -1 : static_cast<std::intptr_t>(s);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Leaving early keeps m_port at 0, so listening() is false.
    if (m_listener < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(s, 1) != 0)
        return;
    int len = sizeof a;
    // bind() was given port 0 and picked a free one; this reads back which.
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        m_port = ntohs(a.sin_port);
}

LoopbackServer::~LoopbackServer()
{
    // Both sockets are closed before WSACleanup, since socket calls fail once Winsock has been
    // shut down.
    closePeer();
    if (m_listener >= 0)
        ::closesocket(sock(m_listener));
    ::WSACleanup();
}

bool LoopbackServer::accept()
{
    const SOCKET s = ::accept(sock(m_listener), nullptr, nullptr);
    m_peer = s == INVALID_SOCKET ? -1 : static_cast<std::intptr_t>(s);
    return m_peer >= 0;
}

int LoopbackServer::send(const std::uint8_t* data, int n)
{
    return ::send(sock(m_peer), reinterpret_cast<const char*>(data), n, 0);
}

int LoopbackServer::receive(std::uint8_t* buf, int n)
{
    // Returns fewer than n bytes if the peer closes first, and SOCKET_ERROR (-1) on failure.
    return ::recv(sock(m_peer), reinterpret_cast<char*>(buf), n, MSG_WAITALL);
}

void LoopbackServer::closePeer()
{
    if (m_peer >= 0)
        ::closesocket(sock(m_peer));
    m_peer = -1;
}

} // namespace tavrel::test
