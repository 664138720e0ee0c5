#include "serial/FdPort.h"

#include "serial/Timeouts.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace tavrel {

namespace {

std::int64_t monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isHangUpError(int err)
{
    return err == EIO || err == EPIPE || err == ECONNRESET || err == ENXIO || err == EBADF ||
           err == ENOTCONN;
}

// Waits for `events` on fd until the given time. Returns the revents seen, or 0 at the deadline.
short waitFor(int fd, short events, std::int64_t untilMs)
{
    for (;;) {
        const std::int64_t left = untilMs - monotonicMs();
        if (left <= 0)
            return 0;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r > 0)
            return p.revents;
        if (r == 0)
            return 0;
        if (errno != EINTR)
            return POLLERR;
    }
}

} // namespace

int FdPort::read(std::uint8_t* buf, int n)
{
    if (n <= 0 || disconnected())
        return 0;
    ReadDeadline deadline(monotonicMs(), n);
    int got = 0;
    while (got < n) {
        const short revents = waitFor(m_fd, POLLIN, deadline.deadline());
        if (revents == 0)
            break; // time-out
        if (revents & POLLIN) {
            const ssize_t r = ::read(m_fd, buf + got, static_cast<size_t>(n - got));
            if (r > 0) {
                got += static_cast<int>(r);
                deadline.byteArrived(monotonicMs());
                continue;
            }
            if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            m_hungUp = true; // 0 is end of file; anything else is a dead line
            break;
        }
        // POLLHUP, POLLERR or POLLNVAL without data left to read.
        m_hungUp = true;
        break;
    }
    return got;
}

int FdPort::write(const std::uint8_t* data, int n)
{
    if (n <= 0 || disconnected())
        return 0;
    // Bytes that find the line idle start when the write begins, not when it returns.
    const std::int64_t startUs = m_line ? clock().nowUs() : 0;
    const std::int64_t until = monotonicMs() + Timeouts::writeTotal(n);
    int sent = 0;
    while (sent < n) {
        const ssize_t w = ::write(m_fd, data + sent, static_cast<size_t>(n - sent));
        if (w > 0) {
            sent += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (isHangUpError(errno))
                m_hungUp = true;
            break;
        }
        const short revents = waitFor(m_fd, POLLOUT, until);
        if (revents == 0)
            break; // the port took no more within the write time-out
        if ((revents & POLLOUT) == 0) {
            m_hungUp = true;
            break;
        }
    }
    if (m_line)
        m_line->sent(sent, startUs);
    return sent;
}

bool FdPort::drain()
{
    if (disconnected())
        return false;
    if (m_line)
        m_line->drain();
    return !disconnected();
}

void FdPort::modelLine(long baud, Clock* clock)
{
    m_clock = clock;
    m_line = baud > 0 ? std::make_unique<LineModel>(this->clock(), baud) : nullptr;
}

void FdPort::drainInput()
{
    if (disconnected())
        return;
    std::uint8_t scratch[4096];
    for (;;) {
        const ssize_t r = ::read(m_fd, scratch, sizeof scratch);
        if (r > 0)
            continue;
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0 || (r < 0 && isHangUpError(errno)))
            m_hungUp = true;
        return;
    }
}

} // namespace tavrel
