/*
 * Connects a client to the emulator over TCP on this machine and wraps the socket as a LinkSocket.
 * The address is the path of a small file that names the port and a token. The client sends the
 * token, waits for the welcome built from the same file, and only then sends its hello line; one
 * deadline covers these three steps. Until the link object takes the socket over, each failing
 * step closes it and leaves a status in the result. Afterwards each write is timed, since the
 * count of unread bytes is an estimate.
 */
#include "emulatorlink/LinkSocket.h"

#include "emulatorlink/LinkBacklog.h"
#include "emulatorlink/LinkHello.h"
#include "files/WidePath.h"
#include "serial/Clock.h"
#include "serial/FdPort.h"
#include "serial/Monotonic.h"

#include <algorithm>
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h:
#include <windows.h>

namespace tavrel {

namespace {

bool winsockStarted()
{
    // A static local is initialised once, even with several threads, so Winsock starts on first
    // use and later calls return that first outcome, failure included.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// The link's byte transfer: the same non-blocking I/O and time-out rule as
// every socket port.
class LinkStream : public FdPort {
public:
    // The base class keeps its descriptor as an int, so the socket is narrowed here and widened
    // again for closesocket; a negative value means there is nothing to close.
    explicit LinkStream(SOCKET s) { m_fd = static_cast<int>(static_cast<std::intptr_t>(s)); }
    ~LinkStream() override
    {
        if (m_fd >= 0)
            ::closesocket(static_cast<SOCKET>(m_fd));
    }
    void discardInput() override { drainInput(); }
};

// Windows keeps no count of the bytes the emulator has not read: the
// backlog is reckoned from the rate and the socket buffers instead.
class WinLinkSocket : public LinkSocket {
public:
    WinLinkSocket(SOCKET s, long baud) : m_stream(s), m_backlog(baud, link::kTcpHeldAtMost) {}
    [[nodiscard]] int write(const std::uint8_t* data, int n) override
    {
        // The clock is read on both sides of the write because the write itself can take time,
        // during which the emulator may go on reading.
        const std::int64_t startUs = m_clock.nowUs();
        const int sent = m_stream.write(data, n);
        m_backlog.written(sent, startUs, m_clock.nowUs());
        return sent;
    }
    int read(std::uint8_t* buf, int n) override { return m_stream.read(buf, n); }
    void discardInput() override { m_stream.discardInput(); }
    bool disconnected() const override { return m_stream.disconnected(); }
    long unsentBytes() const override
    {
        return m_stream.disconnected() ? -1 : m_backlog.unread(m_clock.nowUs());
    }
    long peerPid() const override { return 0; } // not told over TCP

private:
    LinkStream m_stream;
    SteadyClock m_clock;
    LinkBacklog m_backlog;
};

// The link file's text; false when there is none.
bool readLinkFile(const std::string& path, std::string& text, DWORD& err)
{
    const std::wstring wide = wideFromUtf8(path);
    // Sharing for delete lets the emulator replace or remove the file while a client has it open.
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        err = ::GetLastError();
        return false;
    }
    // One read of at most 128 bytes; longer text is cut off there.
    char buf[128];
    DWORD got = 0;
    const BOOL ok = ::ReadFile(file, buf, sizeof buf, &got, nullptr);
    ::CloseHandle(file);
    if (!ok) {
        err = ::GetLastError();
        return false;
    }
    text.assign(buf, got);
    return true;
}

// Sends the whole text on a non-blocking socket. `untilMs` is a point on the monotonic clock, not
// a duration, and is looked at only when send() takes nothing.
bool sendAll(SOCKET s, const std::string& text, std::int64_t untilMs)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        const int w = ::send(s, text.data() + sent, static_cast<int>(text.size() - sent), 0);
        if (w > 0) {
            sent += static_cast<std::size_t>(w);
            continue;
        }
        const std::int64_t left = untilMs - monotonicMs();
        if (w == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK || left <= 0)
            return false;
        // The poll's result is not needed: the next send() either goes through or meets the
        // deadline check again.
        WSAPOLLFD p{s, POLLWRNORM, 0};
        ::WSAPoll(&p, 1, static_cast<INT>(left));
    }
    return true;
}

// Reads the emulator's token and greeting; the status says whether the
// emulator took this client.
LinkSocket::Status awaitWelcome(SOCKET s, const std::string& welcome, std::int64_t untilMs,
                                std::string& cause)
{
    std::string got;
    while (got.size() < welcome.size()) {
        const std::int64_t left = untilMs - monotonicMs();
        WSAPOLLFD p{s, POLLRDNORM, 0};
        // A spent deadline gives 0 without polling and so shares the time-out path; a poll error
        // goes on to recv(), which reports the cause.
        const int r = left > 0 ? ::WSAPoll(&p, 1, static_cast<INT>(left)) : 0;
        if (r == 0) {
            cause = "The module emulator did not answer.";
            return LinkSocket::Status::Failed;
        }
        char buf[64];
        // Asks for no more than is missing, so bytes after the welcome stay in the socket for the
        // port's own reads. With 70 of 100 bytes in hand it asks for 30, not 64.
        const std::size_t want = std::min(sizeof buf, welcome.size() - got.size());
        const int n = ::recv(s, buf, static_cast<int>(want), 0);
        if (n < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK)
            continue;
        if (n <= 0)
            return LinkSocket::Status::InUse; // closed before a word: it serves another client
        got.append(buf, static_cast<std::size_t>(n));
        // Checking each piece against the start of the welcome turns a foreign service down at its
        // first wrong byte, without waiting for the full length. It also means that leaving the
        // loop proves the whole text equal.
        if (welcome.compare(0, got.size(), got) != 0) {
            cause = "Something other than the module emulator answered.";
            return LinkSocket::Status::Failed;
        }
    }
    return LinkSocket::Status::Connected;
}

// Connects to the port on this machine; Absent when nobody listens there.
SOCKET connectLoopback(int port, LinkSocket::Result& result)
{
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        result.cause = "network error " + std::to_string(::WSAGetLastError());
        return s;
    }
    // The backlog is reckoned with the socket buffers in mind, so the send buffer gets a set size
    // instead of the system's choice.
    const int size = link::kTcpBuffer;
    ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Connecting while the socket still blocks gives the outcome right here; it is made
    // non-blocking only afterwards.
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        // Read before closesocket, which could change the last error.
        const int err = ::WSAGetLastError();
        ::closesocket(s);
        result.status =
            err == WSAECONNREFUSED ? LinkSocket::Status::Absent : LinkSocket::Status::Failed;
        result.cause = "Cannot reach the module emulator: network error " + std::to_string(err);
        return INVALID_SOCKET;
    }
    // Without this, TCP may hold small writes back to join them, which would delay short requests.
    const BOOL one = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    // sendAll and awaitWelcome rely on this: on a blocking socket send() and recv() could wait
    // past the deadline.
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    return s;
}

LinkSocket::Result connectWith(const std::string& address, const std::string& hello, long baud,
                               int welcomeTimeoutMs);

} // namespace

LinkSocket::Result LinkSocket::connect(const std::string& address, long baud, int welcomeTimeoutMs)
{
    // The rate is used twice: told to the emulator in the hello line, and kept here for reckoning
    // the backlog.
    return connectWith(address, link::helloLine(baud), baud, welcomeTimeoutMs);
}

LinkSocket::Result LinkSocket::connectControl(const std::string& address, int welcomeTimeoutMs)
{
    // The control desk's answers are read as they come: no pacing to tell.
    return connectWith(address, std::string(link::kControlHello) + "\n", 115200, welcomeTimeoutMs);
}

namespace {

LinkSocket::Result connectWith(const std::string& address, const std::string& hello, long baud,
                               int welcomeTimeoutMs)
{
    using Status = LinkSocket::Status;
    // A new result starts as Failed, so the paths below that set only a cause report that status.
    LinkSocket::Result result;
    std::string text;
    DWORD err = 0;
    if (!readLinkFile(address, text, err)) {
        // No file: no emulator has served here yet.
        result.status = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? Status::Absent
                                                                                   : Status::Failed;
        result.cause = "Cannot read " + address + ": system error " + std::to_string(err);
        return result;
    }
    const std::optional<link::TcpAddress> at = link::parseAddressFile(text);
    if (!at) {
        result.status = Status::Absent; // not an emulator's: a new one replaces it
        result.cause = address + " does not name an emulator.";
        return result;
    }
    if (!winsockStarted()) {
        result.cause = "The network is not available.";
        return result;
    }
    // On failure the callee has already closed its socket and filled in status and cause.
    const SOCKET s = connectLoopback(at->port, result);
    if (s == INVALID_SOCKET)
        return result;
    // Counted from after the connection is made and shared by all steps: with 2000 ms, a token
    // that takes 300 leaves 1700 for the welcome and the hello.
    const std::int64_t until = monotonicMs() + welcomeTimeoutMs;
    // The token goes first, as the emulator has to know it before it greets; a send that fails is
    // taken as the emulator having turned this client away.
    if (!sendAll(s, at->token + "\n", until))
        result.status = Status::InUse;
    else
        result.status = awaitWelcome(s, link::tcpWelcome(*at), until, result.cause);
    if (result.status == Status::Connected && !sendAll(s, hello, until))
        result.status = Status::InUse;
    if (result.status != Status::Connected) {
        ::closesocket(s);
        return result;
    }
    // From here the link object owns the socket and closes it.
    result.socket = std::make_unique<WinLinkSocket>(s, baud);
    return result;
}

} // namespace

} // namespace tavrel
