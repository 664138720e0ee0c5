#include "emulatorlink/LinkSocket.h"

#include "emulatorlink/LinkHello.h"
#include "serial/FdPort.h"
#include "serial/Monotonic.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrel {

namespace {

// The link's byte transfer: the same non-blocking I/O and time-out rule as
// every descriptor port.
class LinkStream : public FdPort {
public:
    explicit LinkStream(int fd) { m_fd = fd; }
    ~LinkStream() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    void discardInput() override { drainInput(); }
};

class PosixLinkSocket : public LinkSocket {
public:
    PosixLinkSocket(int fd, long pid) : m_stream(fd), m_pid(pid) {}
    [[nodiscard]] int write(const std::uint8_t* data, int n) override
    {
        const int sent = m_stream.write(data, n);
        m_unread += sent > 0 ? sent : 0;
        return sent;
    }
    int read(std::uint8_t* buf, int n) override { return m_stream.read(buf, n); }
    void discardInput() override { m_stream.discardInput(); }
    bool disconnected() const override { return m_stream.disconnected(); }
    long unsentBytes() const override
    {
        // On a local stream socket the kernel counts the memory the peer's
        // unread data holds, not its bytes: a 4-byte request shows as 768. It
        // is exact only at 0, so the bytes written since the queue was last
        // seen empty are the count, bounded by the kernel's.
        int queued = 0;
        if (m_stream.disconnected() || ::ioctl(m_stream.fd(), TIOCOUTQ, &queued) != 0)
            return -1;
        if (queued == 0)
            m_unread = 0;
        return std::min<long>(queued, m_unread);
    }
    long peerPid() const override { return m_pid; }

private:
    LinkStream m_stream;
    long m_pid;
    mutable long m_unread = 0; // written since the peer was last seen to have read everything
};

// Reads the greeting; the status says whether the emulator took this client.
LinkSocket::Status awaitWelcome(int fd, int timeoutMs, std::string& cause)
{
    std::string got;
    const std::int64_t until = monotonicMs() + timeoutMs;
    while (got.size() < link::kWelcome.size()) {
        const std::int64_t left = until - monotonicMs();
        pollfd p{fd, POLLIN, 0};
        const int r = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0) {
            cause = "The module emulator did not answer.";
            return LinkSocket::Status::Failed;
        }
        char buf[link::kWelcome.size()];
        const ssize_t n = ::read(fd, buf, link::kWelcome.size() - got.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return LinkSocket::Status::InUse; // closed before a word: it serves another client
        got.append(buf, static_cast<std::size_t>(n));
    }
    if (got != link::kWelcome) {
        cause = "Something other than the module emulator answered.";
        return LinkSocket::Status::Failed;
    }
    return LinkSocket::Status::Connected;
}

bool sendAll(int fd, const std::string& text)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t w = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        sent += static_cast<std::size_t>(w);
    }
    return true;
}

LinkSocket::Result connectWith(const std::string& address, const std::string& hello,
                               int welcomeTimeoutMs);

} // namespace

LinkSocket::Result LinkSocket::connect(const std::string& address, long baud, int welcomeTimeoutMs)
{
    return connectWith(address, link::helloLine(baud), welcomeTimeoutMs);
}

LinkSocket::Result LinkSocket::connectControl(const std::string& address, int welcomeTimeoutMs)
{
    return connectWith(address, std::string(link::kControlHello) + "\n", welcomeTimeoutMs);
}

namespace {

LinkSocket::Result connectWith(const std::string& address, const std::string& hello,
                               int welcomeTimeoutMs)
{
    using Status = LinkSocket::Status;
    LinkSocket::Result result;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (address.size() >= sizeof addr.sun_path) {
        result.cause = "The emulator's address is too long: " + address;
        return result;
    }
    std::memcpy(addr.sun_path, address.c_str(), address.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        result.cause = std::strerror(errno);
        return result;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        const int err = errno;
        ::close(fd);
        // A full queue of waiting connections: the emulator is busy with a client.
        result.status = err == ENOENT || err == ECONNREFUSED ? Status::Absent
                        : err == EAGAIN                      ? Status::InUse
                                                             : Status::Failed;
        result.cause = std::strerror(err);
        return result;
    }
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::geteuid()) {
        ::close(fd);
        result.cause = "The emulator's link belongs to another user.";
        return result;
    }
    result.status = awaitWelcome(fd, welcomeTimeoutMs, result.cause);
    if (result.status == Status::Connected && !sendAll(fd, hello))
        result.status = Status::InUse;
    if (result.status != Status::Connected) {
        ::close(fd);
        return result;
    }
    result.socket = std::make_unique<PosixLinkSocket>(fd, static_cast<long>(peer.pid));
    return result;
}

} // namespace

} // namespace tavrel
