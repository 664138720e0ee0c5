#pragma once

#include "serial/Clock.h"
#include "serial/LineModel.h"
#include "serial/Port.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrel::test {

using Bytes = std::vector<std::uint8_t>;

// Virtual time: pause() moves it on at once, so no test waits. It runs in
// microseconds, so the line model's byte times are not rounded away.
class VirtualClock : public Clock {
public:
    std::int64_t nowMs() const override { return m_nowUs / 1000; }
    void pause(int ms) override { m_nowUs += ms > 0 ? std::int64_t{ms} * 1000 : 0; }
    std::int64_t nowUs() const override { return m_nowUs; }
    void pauseUs(std::int64_t us) override { m_nowUs += us > 0 ? us : 0; }
    void advanceTo(std::int64_t ms)
    {
        if (ms * 1000 > m_nowUs)
            m_nowUs = ms * 1000;
    }

private:
    std::int64_t m_nowUs = 0;
};

// A port on a virtual clock. Bytes fed to it arrive at given virtual times;
// read() follows the same time-out rule as the real ports, moving the clock
// on instead of waiting. Everything written is recorded.
class FakePort : public Port {
public:
    struct Write {
        std::int64_t atMs;
        Bytes bytes; // what the port accepted
    };
    // Called after each write with the bytes accepted, to script the module.
    using Responder = std::function<void(FakePort&, const Bytes&)>;

    explicit FakePort(VirtualClock& clock) : m_clock(clock) {}

    // Bytes arriving at an absolute virtual time, or `gapMs` apart from it.
    void feedAt(std::int64_t atMs, const Bytes& bytes, int gapMs = 0);
    // Bytes arriving `delayMs` from now.
    void feed(const Bytes& bytes, int delayMs = 0, int gapMs = 0);
    void respond(Responder r) { m_responder = std::move(r); }
    // The next writes accept at most this many bytes each (negative: all).
    void limitWrites(int maxBytes) { m_writeLimit = maxBytes; }
    void hangUp() { m_hungUp = true; }
    // From now on the bytes written take their time on a line at `baud` (10
    // bits a byte), and drain() waits on the virtual clock until they have left.
    // Without it, drain() returns at once.
    void modelLine(long baud) { m_line = std::make_unique<LineModel>(m_clock, baud); }
    // When the bytes written so far will have left, in virtual microseconds.
    std::int64_t lineIdleAtUs() const { return m_line ? m_line->idleAtUs() : 0; }
    // The next drains wait out one write time-out and report that the bytes
    // did not leave, as a stalled line would.
    void stallDrains() { m_drainStalls = true; }

    int write(const std::uint8_t* data, int n) override;
    int read(std::uint8_t* buf, int n) override;
    bool drain() override;
    void discardInput() override;
    bool disconnected() const override { return m_hungUp; }

    // Every drain: when it ended, and how many bytes had been written by then.
    struct Drain {
        std::int64_t endUs;
        std::size_t written;
    };
    const std::vector<Drain>& drains() const { return m_drains; }
    const std::vector<Write>& writes() const { return m_writes; }
    Bytes written() const;
    int discards() const { return m_discards; }
    std::size_t pending() const { return m_incoming.size(); }

private:
    struct Arrival {
        std::int64_t atMs;
        std::uint8_t byte;
    };
    VirtualClock& m_clock;
    std::deque<Arrival> m_incoming;
    std::vector<Write> m_writes;
    std::vector<Drain> m_drains;
    std::size_t m_written = 0;
    Responder m_responder;
    std::unique_ptr<LineModel> m_line;
    int m_writeLimit = -1;
    int m_discards = 0;
    bool m_hungUp = false;
    bool m_drainStalls = false;
};

// A port to hand to code that owns its port (an opener's result) while the
// test keeps the fake one: every call goes through to it.
class ForwardingPort : public Port {
public:
    explicit ForwardingPort(FakePort& fake) : m_fake(fake) {}
    int write(const std::uint8_t* d, int n) override { return m_fake.write(d, n); }
    int read(std::uint8_t* b, int n) override { return m_fake.read(b, n); }
    bool drain() override { return m_fake.drain(); }
    void discardInput() override { m_fake.discardInput(); }
    bool disconnected() const override { return m_fake.disconnected(); }

private:
    FakePort& m_fake;
};

} // namespace tavrel::test
