#include "SocketLine.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel::emulator {

SocketLine::~SocketLine()
{
    hangUp();
    if (m_listen >= 0)
        ::close(m_listen);
}

namespace {

// A client that has closed its end and left nothing unread: it is gone, even
// if the loop has not seen its end of file yet.
bool hasLeft(int fd)
{
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    int unread = 0;
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR)) &&
           ::ioctl(fd, FIONREAD, &unread) == 0 && unread == 0;
}

} // namespace

void SocketLine::onAcceptable()
{
    // A client that closed the port and opens it again at once finds it free.
    if (m_client >= 0 && hasLeft(m_client))
        hangUp();
    for (;;) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR)
            continue;
        if (fd < 0)
            return; // EAGAIN: nobody else waits
        if (m_client >= 0) {
            ::close(fd); // one client at a time: the new one is refused unread
            continue;
        }
        m_client = fd;
        if (!adopted(fd))
            hangUp();
    }
}

void SocketLine::onReadable(std::vector<std::uint8_t>& in, std::size_t max)
{
    if (m_client < 0 || max == 0 || !preambleDone(m_client))
        return;
    std::uint8_t chunk[4096];
    const std::size_t want = max < sizeof chunk ? max : sizeof chunk;
    for (;;) {
        const ssize_t r = ::read(m_client, chunk, want);
        if (r > 0) {
            in.insert(in.end(), chunk, chunk + r);
            return;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        hangUp(); // the client left; wait for the next
        return;
    }
}

SocketLine::Preamble SocketLine::takePreambleLine(int fd, std::string& line, std::size_t max)
{
    // Looked at first, so that no byte of the line is taken with the preamble.
    char peek[256];
    const std::size_t room = max > line.size() ? max - line.size() : 0;
    const std::size_t want = room < sizeof peek ? room : sizeof peek;
    if (want == 0)
        return Preamble::Bad;
    const ssize_t n = ::recv(fd, peek, want, MSG_PEEK);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return Preamble::More;
    if (n <= 0)
        return Preamble::Bad;
    const void* end = std::memchr(peek, '\n', static_cast<std::size_t>(n));
    const std::size_t take =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - peek) + 1
            : static_cast<std::size_t>(n);
    char got[sizeof peek];
    if (::recv(fd, got, take, 0) != static_cast<ssize_t>(take))
        return Preamble::Bad;
    line.append(got, end ? take - 1 : take);
    if (!end)
        return line.size() >= max ? Preamble::Bad : Preamble::More;
    return Preamble::Done;
}

void SocketLine::hangUp()
{
    dropOutput();
    if (m_client < 0)
        return;
    ::close(m_client);
    m_client = -1;
    left();
}

} // namespace tavrel::emulator
