/*
 * Gives the event loop the socket calls on Winsock, with handles passed around as ints and
 * converted back at each call. Winsock is started on first use by the two functions that create
 * sockets; the others work on descriptors that came from those. Non-blocking mode and
 * non-inheritance are set in separate steps, so a socket that cannot be made non-blocking is
 * closed and not handed out. Errors come from WSAGetLastError, which has to be read before another
 * call replaces it.
 */
#include "lines/SocketIo.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace tavrel::emulator::socketio {

namespace {

bool winsockReady()
{
    // A static local is initialised once even with several threads, so WSAStartup runs a single
    // time and its result is remembered.
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

SOCKET handleOf(int fd)
{
    // Going through unsigned stops sign extension on 64-bit builds: a handle 0x80000004 is
    // negative as an int, and a direct cast would turn it into 0xFFFFFFFF80000004.
    return static_cast<SOCKET>(static_cast<unsigned>(fd));
}

int fdOf(SOCKET s)
{
    // INVALID_SOCKET is mapped explicitly, so callers can test for -1 as on the other platforms.
    return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}

bool nonBlocking(SOCKET s)
{
    u_long on = 1;
    return ::ioctlsocket(s, FIONBIO, &on) == 0;
}

SOCKET newSocket(int family)
{
    return ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

SOCKET listenOn(const addrinfo* ai, int receiveBuffer)
{
    const SOCKET s = newSocket(ai->ai_family);
    if (s == INVALID_SOCKET)
        return s;
    // No other program may bind the same port beside this one.
    const BOOL on = TRUE;
    ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
    // The buffer size goes in before listen so that accepted clients inherit it. Any failed step
    // closes the socket, and listenTcp() moves on to the next address.
    if ((receiveBuffer > 0 &&
         ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer),
                      sizeof receiveBuffer) != 0) ||
        ::bind(s, ai->ai_addr, static_cast<int>(ai->ai_addrlen)) != 0 || ::listen(s, 4) != 0 ||
        !nonBlocking(s)) {
        // Saved and put back around closesocket, because listenTcp() builds its message from the
        // last error.
        const int err = ::WSAGetLastError();
        ::closesocket(s);
        ::WSASetLastError(err);
        return INVALID_SOCKET;
    }
    return s;
}

int portOf(SOCKET s)
{
    sockaddr_storage addr{};
    int len = sizeof addr;
    // With port 0 the system chooses the number at bind time, so it is read back from the socket.
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    if (addr.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return 0;
}

bool wouldBlock()
{
    const int err = ::WSAGetLastError();
    // An interrupted or still running call counts as "later" too; nothing is retried here, the
    // loop calls again.
    return err == WSAEWOULDBLOCK || err == WSAEINTR || err == WSAEINPROGRESS;
}

} // namespace

int listenTcp(const std::string& host, int port, int receiveBuffer, int& boundPort,
              std::string& error)
{
    const std::string service = std::to_string(port);
    // Must come before getaddrinfo, which fails until WSAStartup has succeeded.
    if (!winsockReady()) {
        error = host + ":" + service + ": the system's sockets cannot be used";
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
        error = host + ": " + lastError();
        return -1;
    }
    SOCKET s = INVALID_SOCKET;
    // The first address that can be listened on wins, and the rest are not tried.
    for (const addrinfo* ai = found; ai && s == INVALID_SOCKET; ai = ai->ai_next)
        s = listenOn(ai, receiveBuffer);
    ::freeaddrinfo(found);
    if (s == INVALID_SOCKET) {
        error = host + ":" + service + ": " + lastError();
        return -1;
    }
    boundPort = portOf(s);
    return fdOf(s);
}

bool answersOnLoopback(int port)
{
    if (!winsockReady())
        return false;
    // newSocket() leaves the socket blocking, so connect returns only once the answer is known.
    const SOCKET s = newSocket(AF_INET);
    if (s == INVALID_SOCKET)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::closesocket(s);
    return ok;
}

int acceptClient(int listenFd)
{
    const SOCKET s = ::accept(handleOf(listenFd), nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return -1;
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    // A blocking client could stall the event loop in recv or send, so it is dropped if the mode
    // cannot be set.
    if (!nonBlocking(s)) {
        ::closesocket(s);
        return -1;
    }
    return fdOf(s);
}

long receive(int fd, void* buf, std::size_t n, bool peek)
{
    // Winsock takes an int length, so a large size_t is capped before the cast: n = 100000 asks
    // for 65536. The returned count tells the caller how much was really taken.
    const int want = n < 65536 ? static_cast<int>(n) : 65536;
    const int r = ::recv(handleOf(fd), static_cast<char*>(buf), want, peek ? MSG_PEEK : 0);
    if (r >= 0)
        return r;
    return wouldBlock() ? kLater : kFailed;
}

long send(int fd, const void* data, std::size_t n)
{
    // Capped as in receive(); a caller with more to send goes by the returned count.
    const int want = n < 65536 ? static_cast<int>(n) : 65536;
    const int w = ::send(handleOf(fd), static_cast<const char*>(data), want, 0);
    if (w >= 0)
        return w;
    return wouldBlock() ? kLater : kFailed;
}

bool hasLeft(int fd)
{
    // A peek finds the end of the stream only when nothing is left before it.
    char byte = 0;
    // An error, including "nothing to read yet", gives -1 and so counts as still there.
    return ::recv(handleOf(fd), &byte, 1, MSG_PEEK) == 0;
}

void noDelay(int fd)
{
    const BOOL on = TRUE;
    ::setsockopt(handleOf(fd), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                 sizeof on);
}

void close(int fd)
{
    ::closesocket(handleOf(fd));
}

std::string lastError()
{
    // Read first, since FormatMessageA and LocalFree may change it.
    const int err = ::WSAGetLastError();
    char* text = nullptr;
    // The system allocates `text` itself, which is why its address is passed and LocalFree
    // releases it.
    const DWORD n = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(err), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string cause = n > 0 && text ? std::string(text, n) : std::string();
    ::LocalFree(text);
    // System messages end in a full stop and a line break, which would break up the longer
    // messages this text is put into.
    while (!cause.empty() && (cause.back() == '\n' || cause.back() == '\r' || cause.back() == '.'))
        cause.pop_back();
    return cause.empty() ? "system error " + std::to_string(err) : cause;
}

} // namespace tavrel::emulator::socketio
