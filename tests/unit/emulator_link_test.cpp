// The client's side of the local link to the emulator: the hello line it
// sends, and how drain() waits for the emulator to take what was written.

#include "FakePort.h"
#include "serial/EmulatorPort.h"
#include "serial/LinkHello.h"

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

TEST(LinkAddressFile, thePortAndTokenAreReadBack)
{
    const std::string token(link::kTokenLength, 'a');
    const link::TcpAddress written{48759, "0123456789abcdef0123456789abcdef"};
    const std::string text = link::addressFileText(written);
    EXPECT_EQ(text, "48759 0123456789abcdef0123456789abcdef\n");
    const std::optional<link::TcpAddress> read = link::parseAddressFile(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->port, 48759);
    EXPECT_EQ(read->token, written.token);
    EXPECT_TRUE(link::parseAddressFile("1 " + token).has_value()); // without its line end
}

TEST(LinkAddressFile, anythingElseNamesNoEmulator)
{
    const std::string token(link::kTokenLength, 'a');
    const std::vector<std::string> texts{std::string(),
                                         "48759",
                                         "48759 ",
                                         " " + token,
                                         "0 " + token,
                                         "65536 " + token,
                                         "123456 " + token,
                                         "-1 " + token,
                                         "48759 " + token.substr(1),
                                         "48759 " + token + "0",
                                         "48759 " + token.substr(1) + "G",
                                         "48759  " + token,
                                         "48759 " + token + "\n\n",
                                         "host:48759 " + token};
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
// bytes, of which the emulator takes `perMs` each millisecond.
class ScriptedLink : public LinkSocket {
public:
    ScriptedLink(VirtualClock& clock, long queued, long perMs)
        : m_clock(clock), m_start(clock.nowMs()), m_queued(queued), m_perMs(perMs)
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
        const long left = m_queued - m_perMs * (m_clock.nowMs() - m_start);
        return left > 0 ? left : 0;
    }
    long peerPid() const override { return 1; }
    bool m_broken = false;

private:
    VirtualClock& m_clock;
    std::int64_t m_start;
    long m_queued;
    long m_perMs;
};

struct DrainCase {
    const char* name;
    long queued;
    long perMs;
    bool ok;
    std::int64_t endsAtMs; // virtual time when drain() returns
};

class EmulatorPortDrain : public testing::TestWithParam<DrainCase> {};

TEST_P(EmulatorPortDrain, waitsOnThePortsClockUntilTheEmulatorTookEverything)
{
    const DrainCase& c = GetParam();
    VirtualClock clock;
    EmulatorPort port(std::make_unique<ScriptedLink>(clock, c.queued, c.perMs), clock);
    EXPECT_EQ(port.drain(), c.ok);
    EXPECT_EQ(clock.nowMs(), c.endsAtMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmulatorPortDrain,
                         testing::Values(DrainCase{"nothingWaiting", 0, 1, true, 0},
                                         // 100 bytes taken at 10 a millisecond: gone after 10 ms.
                                         DrainCase{"takenInTime", 100, 10, true, 10},
                                         // 100 bytes have a write time-out of 50 + 10 x 100 ms; an
                                         // emulator that takes nothing is given up on then.
                                         DrainCase{"neverTaken", 100, 0, false, 1050}),
                         [](const testing::TestParamInfo<DrainCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(EmulatorPortDrainFailure, aBrokenLinkFailsAtOnce)
{
    VirtualClock clock;
    auto link = std::make_unique<ScriptedLink>(clock, 100, 0);
    link->m_broken = true;
    EmulatorPort port(std::move(link), clock);
    EXPECT_FALSE(port.drain());
    EXPECT_EQ(clock.nowMs(), 0);
}

} // namespace
} // namespace tavrel::test
