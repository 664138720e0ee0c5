/*
 * Sends and receives on a connected socket until a deadline on the monotonic clock. Both
 * directions share m_closed: once either finds the connection gone, later calls return 0 without
 * touching the socket.
 */
#include "serial/TcpStream.h"

#include "serial/FdIo.h"
#include "serial/TcpConnect.h"

namespace tavrel {

using fdio::Outcome;

std::unique_ptr<TcpStream> TcpStream::connect(const std::string& host, const std::string& service,
                                              int timeoutMs, std::string& cause)
{
    const int fd = connectTcp(host, service, timeoutMs, cause);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TcpStream>(new TcpStream(fd));
}

TcpStream::~TcpStream()
{
    fdio::closeFd(m_fd);
}

std::int64_t TcpStream::nowMs() const
{
    return monotonicMs();
}

int TcpStream::send(const std::uint8_t* data, int n, std::int64_t untilMs)
{
    if (m_closed)
        return 0;
    bool hungUp = false;
    const int sent = fdio::writeUntil(m_fd, data, n, untilMs, hungUp);
    m_closed = hungUp;
    return sent;
}

int TcpStream::receive(std::uint8_t* buf, int n, std::int64_t untilMs)
{
    while (n > 0 && !m_closed) {
        // Reading comes before waiting, so bytes already here are returned even when untilMs has
        // passed; Rfc2217Port::discardInput() relies on that.
        const fdio::Transfer r = fdio::readSome(m_fd, buf, static_cast<std::size_t>(n));
        if (r.outcome == Outcome::Moved)
            return static_cast<int>(r.count);
        if (r.outcome == Outcome::Interrupted)
            continue;
        if (r.outcome != Outcome::WouldBlock) {
            m_closed = true; // end of file, or a dead connection
            break;
        }
        const unsigned ready = fdio::waitFor(m_fd, false, untilMs);
        if (ready == 0)
            break;
        // Woken with nothing to read: the connection is taken as gone, which also ends the loop.
        if ((ready & fdio::kReadable) == 0)
            m_closed = true;
    }
    return 0;
}

} // namespace tavrel
