#pragma once

#include "serial/Clock.h"
#include "serial/Port.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::test {

using Bytes = std::vector<std::uint8_t>;

// Virtual time: pause() moves it on at once, so no test waits.
class VirtualClock : public Clock {
public:
    std::int64_t nowMs() const override { return m_now; }
    void pause(int ms) override { m_now += ms > 0 ? ms : 0; }
    void advanceTo(std::int64_t t)
    {
        if (t > m_now)
            m_now = t;
    }

private:
    std::int64_t m_now = 0;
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

    int write(const std::uint8_t* data, int n) override;
    int read(std::uint8_t* buf, int n) override;
    void discardInput() override;
    bool disconnected() const override { return m_hungUp; }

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
    Responder m_responder;
    int m_writeLimit = -1;
    int m_discards = 0;
    bool m_hungUp = false;
};

// A port to hand to code that owns its port (an opener's result) while the
// test keeps the fake one: every call goes through to it.
class ForwardingPort : public Port {
public:
    explicit ForwardingPort(FakePort& fake) : m_fake(fake) {}
    int write(const std::uint8_t* d, int n) override { return m_fake.write(d, n); }
    int read(std::uint8_t* b, int n) override { return m_fake.read(b, n); }
    void discardInput() override { m_fake.discardInput(); }
    bool disconnected() const override { return m_fake.disconnected(); }

private:
    FakePort& m_fake;
};

} // namespace tavrel::test
