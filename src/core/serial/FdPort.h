#pragma once

#include "serial/Clock.h"
#include "serial/LineModel.h"
#include "serial/Port.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavrel {

// The byte transfer shared by the ports that sit on a POSIX file descriptor
// (a terminal device, a TCP socket): non-blocking I/O under poll() on the
// monotonic clock, retried after EINTR, with the time-out rule of Port.
// A hang-up (POLLHUP, POLLERR, read() == 0, EIO, EPIPE) marks the line as
// disconnected; after that reads and writes return at once.
// Where the kernel keeps no account of the bytes still on their way, the port
// keeps a line model at the chosen rate, and drain() waits for it.
class FdPort : public Port {
public:
    ~FdPort() override = default;
    [[nodiscard]] int write(const std::uint8_t* data, int n) override;
    int read(std::uint8_t* buf, int n) override;
    // The line model's drain; without one, true at once unless the line is gone.
    [[nodiscard]] bool drain() override;
    bool disconnected() const override { return m_fd < 0 || m_hungUp; }
    int fd() const { return m_fd; }
    // Whether drain() waits for the line model (false: for the kernel's account).
    bool modelsLine() const { return m_line != nullptr; }

protected:
    FdPort() = default;
    FdPort(const FdPort&) = delete;
    FdPort& operator=(const FdPort&) = delete;

    // Drops whatever is waiting to be read without waiting for more.
    void drainInput();
    // From now on drain() waits for a line model at `baud`, timed on `clock`
    // (the port's own steady clock when null).
    void modelLine(long baud, Clock* clock);
    Clock& clock() { return m_clock ? *m_clock : m_steady; }
    // Whether a read has ever returned a byte.
    bool heardFromFarEnd() const { return m_heard; }
    // The first bytes that came from the far end (a server's banner).
    const std::string& firstWords() const { return m_firstWords; }
    // Whether the line was found hung up before the first write, or within
    // windowMs after it began.
    bool closedSoonAfterFirstWrite(std::int64_t windowMs) const;
    // The line hung up: noted with the time it was found.
    void markHungUp();

    int m_fd = -1;
    bool m_hungUp = false;

private:
    static constexpr std::size_t kFirstWordsMax = 64;
    void heard(const std::uint8_t* bytes, std::size_t n);

    SteadyClock m_steady;
    Clock* m_clock = nullptr;
    std::unique_ptr<LineModel> m_line;
    bool m_heard = false;
    std::string m_firstWords;
    std::int64_t m_firstWriteMs = -1;
    std::int64_t m_hungUpMs = -1;
};

} // namespace tavrel
