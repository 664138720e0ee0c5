// The client's side of the local link to the emulator: the hello line it
// sends, and how drain() waits for the emulator to take what was written.

#include "FakePort.h"
#include "emulatorlink/EmulatorPort.h"
#include "emulatorlink/LinkBacklog.h"
#include "emulatorlink/LinkHello.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrel::test {
namespace {

TEST(LinkHello, theHelloLineNamesTheRateAndIsReadBack)
{
    EXPECT_EQ(link::helloLine(115200), "tavrel-link 1 baud=115200\n");
    EXPECT_EQ(link::parseHello("tavrel-link 1 baud=9600"), 9600);
    EXPECT_EQ(link::parseHello("tavrel-link 1 baud=300"), 300);
}

TEST(LinkAddressFile, thePortAndTokensAreReadBack)
{
    const link::TcpAddress written{48759, "0123456789abcdef0123456789abcdef",
                                   "fedcba9876543210fedcba9876543210"};
    const std::string text = link::addressFileText(written);
    EXPECT_EQ(text, "48759 0123456789abcdef0123456789abcdef fedcba9876543210fedcba9876543210\n");
    const std::optional<link::TcpAddress> read = link::parseAddressFile(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->port, 48759);
    EXPECT_EQ(read->token, written.token);
    EXPECT_EQ(read->proof, written.proof);
    EXPECT_EQ(link::tcpWelcome(written),
              "fedcba9876543210fedcba9876543210\ntavrel-emulator link 1\n");
    const std::string token(link::kTokenLength, 'a');
    EXPECT_TRUE(link::parseAddressFile("1 " + token + " " + token).has_value()); // no line end
}

TEST(LinkAddressFile, anythingElseNamesNoEmulator)
{
    const std::string t(link::kTokenLength, 'a');
    const std::string two = t + " " + t;
    const std::vector<std::string> texts{std::string(),
                                         "48759",
                                         "48759 ",
                                         "48759 " + t, // one token only
                                         " " + two,
                                         "0 " + two,
                                         "65536 " + two,
                                         "123456 " + two,
                                         "-1 " + two,
                                         "48759 " + t.substr(1) + " " + t,
                                         "48759 " + t + " " + t + "0",
                                         "48759 " + t + " " + t.substr(1) + "G",
                                         "48759 " + t + "  " + t.substr(1),
                                         "48759  " + two,
                                         "48759 " + two + "\n\n",
                                         "host:48759 " + two};
    for (const std::string& text : texts)
        EXPECT_FALSE(link::parseAddressFile(text).has_value()) << '"' << text << '"';
}

TEST(LinkAddressFile, tokensAreNewEachTimeAndHexadecimal)
{
    const std::string a = link::newToken();
    const std::string b = link::newToken();
    EXPECT_NE(a, b);
    for (const std::string& t : {a, b}) {
        EXPECT_EQ(t.size(), link::kTokenLength);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    }
}

TEST(LinkHello, anythingElseIsNotAHello)
{
    for (const char* line :
         {"", "tavrel-link 1 baud=", "tavrel-link 1 baud=0", "tavrel-link 1 baud=-5",
          "tavrel-link 1 baud=12x", "tavrel-link 2 baud=9600", "tavrel-link 1 baud=9600 ",
          "tavrel-link 1 baud=9999999999", "~GE"})
        EXPECT_FALSE(link::parseHello(line).has_value()) << '"' << line << '"';
}

// A link whose unread count follows a script on the virtual clock: `queued`
// bytes, of which the emulator takes `perSecond` each second.
class ScriptedLink : public LinkSocket {
public:
    ScriptedLink(VirtualClock& clock, long queued, long perSecond)
        : m_clock(clock), m_start(clock.nowUs()), m_queued(queued), m_perSecond(perSecond)
    {
    }
    int write(const std::uint8_t*, int n) override { return n; }
    int read(std::uint8_t*, int) override { return 0; }
    void discardInput() override {}
    bool disconnected() const override { return m_broken; }
    long unsentBytes() const override
    {
        if (m_broken)
            return -1;
        const long left =
            m_queued - static_cast<long>(m_perSecond * (m_clock.nowUs() - m_start) / 1'000'000);
        return left > 0 ? left : 0;
    }
    long peerPid() const override { return 1; }
    bool m_broken = false;

private:
    VirtualClock& m_clock;
    std::int64_t m_start;
    long m_queued;
    long m_perSecond;
};

struct DrainCase {
    const char* name;
    long queued;
    long perSecond;
    bool ok;
    std::int64_t endsAtMs; // virtual time when drain() returns
};

class EmulatorPortDrain : public testing::TestWithParam<DrainCase> {};

TEST_P(EmulatorPortDrain, waitsOnThePortsClockUntilTheEmulatorTookEverything)
{
    const DrainCase& c = GetParam();
    VirtualClock clock;
    EmulatorPort port(std::make_unique<ScriptedLink>(clock, c.queued, c.perSecond), clock);
    EXPECT_EQ(port.drain(), c.ok);
    EXPECT_EQ(clock.nowMs(), c.endsAtMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmulatorPortDrain,
                         testing::Values(DrainCase{"nothingWaiting", 0, 1, true, 0},
                                         // 100 bytes taken at 10 a millisecond: gone after 10 ms.
                                         DrainCase{"takenInTime", 100, 10'000, true, 10},
                                         // 100 bytes have a write time-out of 50 + 10 x 100 ms; an
                                         // emulator that takes nothing is given up on then.
                                         DrainCase{"neverTaken", 100, 0, false, 1050}),
                         [](const testing::TestParamInfo<DrainCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(EmulatorPortDrainAtRate, aShortRequestWaitsItsLineTimeNotAWholeMillisecond)
{
    // An emulator at line rate takes a 4-byte packet in 347 us at 115200;
    // the wait ends within a byte's time of that, not a millisecond later.
    VirtualClock clock;
    EmulatorPort port(std::make_unique<ScriptedLink>(clock, 4, 11'520), clock, 115200);
    EXPECT_TRUE(port.drain());
    EXPECT_GE(clock.nowUs(), 347);
    EXPECT_LE(clock.nowUs(), 347 + 87 + EmulatorPort::kMinDrainStepUs);
}

TEST(EmulatorPortDrainFailure, aBrokenLinkFailsAtOnce)
{
    VirtualClock clock;
    auto link = std::make_unique<ScriptedLink>(clock, 100, 0);
    link->m_broken = true;
    EmulatorPort port(std::move(link), clock);
    EXPECT_FALSE(port.drain());
    EXPECT_EQ(clock.nowMs(), 0);
}

// Where the system keeps no count of the unread bytes (Windows), the backlog
// is reckoned: at most the time the bytes take at the link's rate, at most
// the buffers' worth once a write has returned.
struct BacklogCase {
    const char* name;
    long baud;
    struct Write {
        std::int64_t n, startUs, endUs;
    };
    std::vector<Write> writes;
    std::int64_t atUs;
    long unread;
};

class LinkBacklogReckoning : public testing::TestWithParam<BacklogCase> {};

TEST_P(LinkBacklogReckoning, countsWhatAnEmulatorAtLineRateMayNotHaveReadYet)
{
    const BacklogCase& c = GetParam();
    LinkBacklog backlog(c.baud, 16384);
    for (const BacklogCase::Write& w : c.writes)
        backlog.written(w.n, w.startUs, w.endUs);
    EXPECT_EQ(backlog.unread(c.atUs), c.unread);
}

// At 115200 baud a byte takes 86.8 us: 1152 bytes take 100 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkBacklogReckoning,
    testing::Values(
        BacklogCase{"nothingWritten", 115200, {}, 0, 0},
        BacklogCase{"aWriteAtOnce", 115200, {{1152, 0, 0}}, 0, 1152},
        BacklogCase{"halfOfItTaken", 115200, {{1152, 0, 0}}, 50'000, 576},
        BacklogCase{"allOfItTaken", 115200, {{1152, 0, 0}}, 100'000, 0},
        // A second write queues behind the first, as on a line.
        BacklogCase{"writesQueue", 115200, {{1152, 0, 0}, {1152, 50'000, 50'000}}, 150'000, 576},
        // 100 KiB accepted at once (an emulator as fast as the PC): no more
        // than the buffers hold can still wait, not the 8.9 s of line time.
        BacklogCase{"aFastEmulatorLeavesNoMoreThanTheBuffers", 115200, {{102400, 0, 0}}, 0, 16384},
        BacklogCase{"theBuffersWorthIsTakenInItsLineTime", 115200, {{102400, 0, 0}}, 1'422'223, 0},
        // The same write held back by an emulator at line rate for 8 s: the
        // rest of its line time, 0.89 s, is what waits (10240 bytes, rounded up).
        BacklogCase{"aWriteHeldBackByALineRateEmulator",
                    115200,
                    {{102400, 0, 8'000'000}},
                    8'000'000,
                    10241},
        BacklogCase{"aLinkWithoutARate", 0, {{1152, 0, 0}}, 0, 0}),
    [](const testing::TestParamInfo<BacklogCase>& info) { return std::string(info.param.name); });

// A link that reckons its backlog on the virtual clock, as the Windows link does.
class ReckonedLink : public LinkSocket {
public:
    ReckonedLink(VirtualClock& clock, long baud) : m_clock(clock), m_backlog(baud, 16384) {}
    int write(const std::uint8_t*, int n) override
    {
        m_backlog.written(n, m_clock.nowUs(), m_clock.nowUs());
        return n;
    }
    int read(std::uint8_t*, int) override { return 0; }
    void discardInput() override {}
    bool disconnected() const override { return false; }
    long unsentBytes() const override { return m_backlog.unread(m_clock.nowUs()); }
    long peerPid() const override { return 0; }

private:
    VirtualClock& m_clock;
    LinkBacklog m_backlog;
};

TEST(EmulatorPortDrainReckoned, drainWaitsOutTheReckonedBacklogAndSucceeds)
{
    VirtualClock clock;
    EmulatorPort port(std::make_unique<ReckonedLink>(clock, 115200), clock);
    const std::vector<std::uint8_t> row(960, 0x55);
    ASSERT_EQ(port.write(row.data(), 960), 960);
    EXPECT_TRUE(port.drain());
    EXPECT_EQ(clock.nowMs(), 84); // 960 bytes at 115200: 83.3 ms
    const std::vector<std::uint8_t> picture(153600, 0x55);
    ASSERT_EQ(port.write(picture.data(), 153600), 153600);
    EXPECT_TRUE(port.drain());           // never a failure for want of a count
    EXPECT_EQ(clock.nowMs(), 84 + 1423); // the buffers' worth, not 13.3 s
}

} // namespace
} // namespace tavrel::test
