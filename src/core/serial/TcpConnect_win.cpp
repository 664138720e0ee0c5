/*
 * Makes a TCP connection through Winsock with a time limit for each address. connectTcp() makes
 * sure Winsock is started, resolves the name and tries the addresses in turn; connectWithin()
 * starts a non-blocking connect and waits for it with WSAPoll(). Error codes come back through
 * `err`, and describe() puts the last one into words for the caller.
 */
#include "serial/TcpConnect.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace tavrel {

namespace {

// Winsock is started once per process and stays up until it ends.
bool winsockStarted()
{
    // A local static is initialised once even when threads meet here, and a failed start is
    // remembered, not tried again.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

std::string describe(int err)
{
    switch (err) {
    case WSAECONNREFUSED:
        return "Connection refused";
    case WSAETIMEDOUT:
        return "Connection timed out";
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
        return "No route to host";
    case WSAEADDRNOTAVAIL:
        return "Address not available";
    default:
        return "network error " + std::to_string(err);
    }
}

// Connects without blocking longer than the connect time-out.
SOCKET connectWithin(const addrinfo* ai, int timeoutMs, int& err)
{
    SOCKET s = ::socket(ai->ai_family, ai->ai_socktype, ai->ai_protocol);
    if (s == INVALID_SOCKET) {
        err = ::WSAGetLastError();
        return INVALID_SOCKET;
    }
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    if (::connect(s, ai->ai_addr, static_cast<int>(ai->ai_addrlen)) == 0)
        return s;
    // Read at once, as a later Winsock call may replace it. WSAEWOULDBLOCK only means that the
    // connect is under way.
    err = ::WSAGetLastError();
    if (err != WSAEWOULDBLOCK) {
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    WSAPOLLFD p{s, POLLWRNORM, 0};
    const int r = ::WSAPoll(&p, 1, timeoutMs);
    int soErr = 0;
    int len = sizeof soErr;
    if (r <= 0) {
        err = r == 0 ? WSAETIMEDOUT : ::WSAGetLastError();
    } else if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soErr), &len) == 0 &&
               soErr == 0 && (p.revents & POLLWRNORM)) {
        return s;
    } else {
        // When the socket gives no error of its own, a refusal is reported, so that `err` does not
        // stay at the WSAEWOULDBLOCK from above.
        err = soErr != 0 ? soErr : WSAECONNREFUSED;
    }
    ::closesocket(s);
    return INVALID_SOCKET;
}

} // namespace

int connectTcp(const std::string& host, const std::string& service, int timeoutMs,
               std::string& cause)
{
    if (!winsockStarted()) {
        cause = "The network is not available.";
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) {
        cause = "Cannot find " + host + ":" + service + ": no such host or service";
        return -1;
    }
    int err = 0;
    SOCKET s = INVALID_SOCKET;
    // Stops at the first socket that connects; when none does, `err` holds the reason of the
    // address tried last.
    for (const addrinfo* ai = list; ai && s == INVALID_SOCKET; ai = ai->ai_next)
        s = connectWithin(ai, timeoutMs, err);
    ::freeaddrinfo(list);
    if (s == INVALID_SOCKET) {
        cause = "Cannot connect to " + host + ":" + service + ": " + describe(err);
        return -1;
    }
    const BOOL one = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    // Handles stay within 32 bits on Windows, so the socket fits FdPort's int.
    return static_cast<int>(static_cast<std::intptr_t>(s));
}

} // namespace tavrel
