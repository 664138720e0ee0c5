#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace tavrel::emulator {

// The emulator's end of the serial line: a pseudo-terminal or a TCP client.
// The event loop watches readFd() (and writeFd() while output waits) and
// calls onReadable() / onWritable(); the descriptors may change after either
// call, so the loop asks for them again each time.
class Line {
public:
    static constexpr std::size_t kMaxQueued = 1 << 20; // output nobody reads is dropped beyond this

    virtual ~Line() = default;
    virtual int readFd() const = 0;
    // Appends whatever arrived to `in`.
    virtual void onReadable(std::vector<std::uint8_t>& in) = 0;
    // Queues bytes for the other end and writes what the line takes now.
    void send(const std::uint8_t* data, std::size_t n);
    int writeFd() const { return m_out.empty() ? -1 : dataFd(); }
    void onWritable() { flush(); }
    // Closes the line under the client, as a pulled cable would.
    virtual void hangUp() = 0;

protected:
    // The descriptor bytes are written to, -1 when there is none.
    virtual int dataFd() const = 0;
    // A write failed for good: the client is gone.
    virtual void lost() = 0;
    void flush();
    void dropOutput() { m_out.clear(); }

private:
    std::deque<std::uint8_t> m_out;
};

} // namespace tavrel::emulator
