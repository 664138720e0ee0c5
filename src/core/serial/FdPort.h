#pragma once

#include "serial/Port.h"

namespace tavrel {

// The byte transfer shared by the ports that sit on a POSIX file descriptor
// (a terminal device, a TCP socket): non-blocking I/O under poll() on the
// monotonic clock, retried after EINTR, with the time-out rule of Port.
// A hang-up (POLLHUP, POLLERR, read() == 0, EIO, EPIPE) marks the line as
// disconnected; after that reads and writes return at once.
class FdPort : public Port {
public:
    ~FdPort() override = default;
    int write(const std::uint8_t* data, int n) override;
    int read(std::uint8_t* buf, int n) override;
    bool disconnected() const override { return m_fd < 0 || m_hungUp; }
    int fd() const { return m_fd; }

protected:
    FdPort() = default;
    FdPort(const FdPort&) = delete;
    FdPort& operator=(const FdPort&) = delete;

    // Drops whatever is waiting to be read without waiting for more.
    void drainInput();
    int m_fd = -1;
    bool m_hungUp = false;
};

} // namespace tavrel
