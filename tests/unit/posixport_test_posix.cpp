// The terminal port against a pseudo-terminal peer made here. These are the
// only tests that run on the real clock: they measure the port's own waits,
// with margins wide enough for a loaded machine.
#include "serial/PosixPort.h"

#include "FakePort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrel::test {
using WallClock = std::chrono::steady_clock;

namespace {

long msSince(WallClock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::now() - start).count());
}

class PtyPeer {
public:
    PtyPeer()
    {
        char name[128] = {};
        int slave = -1;
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
            m_path = name;
            // Cooked settings, so the port's changes and their undoing show.
            termios t{};
            ::tcgetattr(slave, &t);
            t.c_lflag |= ICANON | ECHO;
            ::cfsetispeed(&t, B9600);
            ::cfsetospeed(&t, B9600);
            ::tcsetattr(slave, TCSANOW, &t);
            ::close(slave);
        }
    }
    ~PtyPeer() { closeMaster(); }
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    void send(std::uint8_t b) { ASSERT_EQ(::write(m_master, &b, 1), 1); }
    int master() const { return m_master; }
    const std::string& path() const { return m_path; }

private:
    int m_master = -1;
    std::string m_path;
};

std::unique_ptr<PosixPort> openOrFail(const std::string& path, const char* baud = "115200")
{
    OpenError error;
    auto port = PosixPort::open(path, baud, error);
    EXPECT_TRUE(port) << error.cause;
    return port;
}

// Sends `count` bytes `gapMs` apart from a thread of its own.
std::thread sendSpaced(PtyPeer& peer, int count, int gapMs)
{
    return std::thread([&peer, count, gapMs] {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
            peer.send(static_cast<std::uint8_t>(i + 1));
        }
    });
}

} // namespace

TEST(PosixPort, BytesWithinTheIntervalMakeOneRead)
{
    PtyPeer peer;
    auto port = openOrFail(peer.path());
    ASSERT_TRUE(port);
    std::thread t = sendSpaced(peer, 3, 100);
    std::uint8_t buf[3] = {};
    EXPECT_EQ(port->read(buf, 3), 3);
    t.join();
    EXPECT_EQ(buf[2], 3);
}

TEST(PosixPort, AGapLongerThanTheIntervalEndsTheReadEarly)
{
    PtyPeer peer;
    auto port = openOrFail(peer.path());
    ASSERT_TRUE(port);
    std::thread t = sendSpaced(peer, 2, 280);
    std::uint8_t buf[2] = {};
    const auto start = WallClock::now();
    EXPECT_EQ(port->read(buf, 2), 1); // had it waited on, the second byte would be in
    const long ms = msSince(start);
    t.join();
    EXPECT_GE(ms, 190);
    EXPECT_LT(ms, 650); // before the total bound of 700 ms
}

TEST(PosixPort, SilenceReturnsNothingAtTheTotalBound)
{
    PtyPeer peer;
    auto port = openOrFail(peer.path());
    ASSERT_TRUE(port);
    std::uint8_t buf[2] = {};
    const auto start = WallClock::now();
    EXPECT_EQ(port->read(buf, 2), 0);
    const long ms = msSince(start);
    EXPECT_GE(ms, 690); // 500 + 100 x 2
    EXPECT_LT(ms, 1500);
    EXPECT_FALSE(port->disconnected());
}

TEST(PosixPort, APeerThatClosesIsADisconnectNotSilence)
{
    PtyPeer peer;
    auto port = openOrFail(peer.path());
    ASSERT_TRUE(port);
    peer.closeMaster();
    std::uint8_t buf[4] = {};
    const auto start = WallClock::now();
    EXPECT_EQ(port->read(buf, 4), 0);
    EXPECT_LT(msSince(start), 200);
    EXPECT_TRUE(port->disconnected());
    const std::uint8_t packet[3] = {126, 71, 69};
    EXPECT_EQ(port->write(packet, 3), 0);
    EXPECT_EQ(port->read(buf, 1), 0);
    EXPECT_LT(msSince(start), 300); // no waiting once the line is gone
}

TEST(PosixPort, WritesReachThePeerAndDiscardDropsOnlyInput)
{
    PtyPeer peer;
    auto port = openOrFail(peer.path());
    ASSERT_TRUE(port);
    peer.send(99);
    pollfd arrived{port->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&arrived, 1, 5000), 1); // the stale byte is there before the discard
    port->discardInput();
    const std::uint8_t packet[3] = {126, 71, 69};
    EXPECT_EQ(port->write(packet, 3), 3);
    std::uint8_t got[3] = {};
    ASSERT_EQ(::read(peer.master(), got, 3), 3);
    EXPECT_EQ(got[2], 69);
    peer.send(6);
    std::uint8_t b = 0;
    EXPECT_EQ(port->read(&b, 1), 1);
    EXPECT_EQ(b, 6); // the 99 sent before the discard is gone
}

TEST(PosixPort, RunsRawAtTheRateAndPutsTheSettingsBackAtClose)
{
    PtyPeer peer;
    {
        auto port = openOrFail(peer.path(), "57600");
        ASSERT_TRUE(port);
        termios now{};
        ASSERT_EQ(::tcgetattr(port->fd(), &now), 0);
        EXPECT_EQ(::cfgetospeed(&now), static_cast<speed_t>(B57600));
        EXPECT_EQ(now.c_lflag & ICANON, 0u);
        EXPECT_EQ(now.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(now.c_cflag & (PARENB | CSTOPB), 0u);
    }
    const int fd = ::open(peer.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios after{};
    ASSERT_EQ(::tcgetattr(fd, &after), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B9600));
    EXPECT_NE(after.c_lflag & ICANON, 0u);
}

TEST(PosixPort, OpenFailuresNameTheStepAndTheCause)
{
    PtyPeer peer;
    OpenError error;
    EXPECT_FALSE(PosixPort::open("/dev/tavrel-no-such-port", "115200", error));
    EXPECT_EQ(error.step, OpenStep::Create);
    EXPECT_NE(error.cause.find("No such device"), std::string::npos);

    EXPECT_FALSE(PosixPort::open("", "115200", error));
    EXPECT_EQ(error.step, OpenStep::Create);

    EXPECT_FALSE(PosixPort::open(peer.path(), "12345", error));
    EXPECT_EQ(error.step, OpenStep::SetState);
    EXPECT_FALSE(PosixPort::open(peer.path(), "abc", error));
    EXPECT_EQ(error.step, OpenStep::SetState);

    EXPECT_FALSE(PosixPort::open("/dev/null", "115200", error));
    EXPECT_EQ(error.step, OpenStep::GetState);

    auto first = openOrFail(peer.path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(PosixPort::open(peer.path(), "115200", error));
    EXPECT_EQ(error.step, OpenStep::Create);
    EXPECT_NE(error.cause.find("in use"), std::string::npos);
}

// A pseudo-terminal's kernel keeps no account of what its master has not
// read, so the port drains by its line model; on the virtual clock the wait
// is exactly the line time. Asked for the terminal's account, it waits for nothing.
TEST(PosixPort, APseudoTerminalDrainsByTheLineModelAtTheChosenRate)
{
    struct Case {
        PosixPort::DrainBy by;
        const char* baud;
        std::int64_t waitUs;
    };
    for (const Case c : {Case{PosixPort::DrainBy::Auto, "115200", 100'000},
                         Case{PosixPort::DrainBy::Auto, "9600", 1'200'000},
                         Case{PosixPort::DrainBy::LineModel, "115200", 100'000},
                         Case{PosixPort::DrainBy::Terminal, "115200", 0}}) {
        PtyPeer peer;
        tavrel::test::VirtualClock clock;
        clock.pause(1000);
        OpenError error;
        auto port = PosixPort::open(peer.path(), c.baud, error, c.by, &clock);
        ASSERT_TRUE(port) << error.cause;
        const std::vector<std::uint8_t> bytes(1152, 0x55);
        ASSERT_EQ(port->write(bytes.data(), 1152), 1152);
        EXPECT_TRUE(port->drain());
        EXPECT_EQ(clock.nowUs() - 1'000'000, c.waitUs) << c.baud;
    }
}

} // namespace tavrel::test
