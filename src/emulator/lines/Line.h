#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace tavrel::emulator {

// The emulator's end of the serial line: a pseudo-terminal, a TCP port, the
// local link or a COM port. The event loop watches readFd() while the module
// has room for input, acceptFd() always, and writeFd() while output waits; the
// descriptors may change after any call, so the loop asks for them again each
// time. A line without descriptors (a COM port) calls its wake-up instead when
// bytes arrive, and keeps them until the loop reads them.
class Line {
public:
    static constexpr std::size_t kMaxQueued = 1 << 20; // output nobody reads is dropped beyond this

    virtual ~Line() = default;
    // Where the client's bytes arrive, -1 while there is no client.
    virtual int readFd() const = 0;
    // Appends at most `max` of the bytes that arrived to `in`; the rest stay
    // with the kernel, which holds the writer back once its buffer is full.
    virtual void onReadable(std::vector<std::uint8_t>& in, std::size_t max) = 0;
    // Where new clients knock (a listening socket), -1 for none.
    virtual int acceptFd() const { return -1; }
    virtual void onAcceptable() {}
    // Whether a client is attached, as far as the line can tell.
    virtual bool attached() const { return false; }
    // The rate the client opened the line with; 0 when it does not say.
    virtual long clientBaud() const { return 0; }
    // Queues bytes for the other end and writes what the line takes now.
    void send(const std::uint8_t* data, std::size_t n);
    int writeFd() const { return m_out.empty() ? -1 : dataFd(); }
    void onWritable() { flush(); }
    // Closes the line under the client, as a pulled cable would.
    virtual void hangUp() = 0;
    // Called by a line without descriptors when bytes arrived.
    void setWakeUp(std::function<void()> wakeUp) { m_wakeUp = std::move(wakeUp); }
    // Bytes a line without descriptors holds for the loop.
    virtual bool inputWaiting() const { return false; }
    // The loop's regular look at the time (milliseconds on the steady clock).
    virtual void tick(std::int64_t /*nowMs*/) {}

protected:
    static constexpr long kWriteLater = -1;
    // The descriptor bytes are written to, -1 when there is none.
    virtual int dataFd() const = 0;
    // Whether anyone may read what is sent.
    virtual bool reachable() const { return dataFd() >= 0; }
    // Writes what the line takes now: the count, kWriteLater when it takes
    // nothing now, anything else when the client is gone.
    virtual long writeSome(const std::uint8_t* data, std::size_t n) = 0;
    void wakeUp() const
    {
        if (m_wakeUp)
            m_wakeUp();
    }
    // A write failed for good: the client is gone.
    virtual void lost() = 0;
    void flush();
    void dropOutput() { m_out.clear(); }
    bool hasOutput() const { return !m_out.empty(); }

private:
    std::deque<std::uint8_t> m_out;
    std::function<void()> m_wakeUp;
};

} // namespace tavrel::emulator
