// Each way the emulator can misbehave on purpose gives the console's own
// verdict, and none of them hangs the console.

#include "EmulatorProcess.h"
#include "commands/display/ClearScreen.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

// One fault mode with the result it must give. The verdict is only the tail of the status text,
// since the part before it is the same for each mode.
struct FaultCase {
    const char* mode;
    const char* verdict; // what ReadReply appends
    Outcome outcome;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.mode;
}

class FaultE2E : public testing::TestWithParam<FaultCase> {};

// The packet goes out whole in each of these modes, so the status opens with the same three bytes
// and count. For "nak" the full text is "Erase Screen: 126,71,69 : 3 bytes written", a line break,
// then "> Command Error".
TEST_P(FaultE2E, clearScreenGivesTheVerdictOfTheFault)
{
    const FaultCase& c = GetParam();
    EmulatorProcess emu(EmulatorProcess::Options().fault(c.mode));
    ASSERT_TRUE(emu.ready()) << emu.error();
    EXPECT_EQ(clearScreen(emu.ctx()), c.outcome);
    EXPECT_EQ(emu.op().status(),
              std::string("Erase Screen: 126,71,69 : 3 bytes written") + c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Modes, FaultE2E,
                         testing::Values(FaultCase{"silent", "\r\n> No response!", Outcome::Failed},
                                         FaultCase{"nak", "\r\n> Command Error", Outcome::Failed},
                                         // Well inside the 600 ms a one-byte read waits.
                                         FaultCase{"slow=150", "\r\n> Command Acknowledged",
                                                   Outcome::Done}),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             std::string name = info.param.mode;
                             // Test names may hold only letters, digits and underscores, so
                             // "slow=150" becomes "slow_150". The cast keeps isalnum defined where
                             // char is signed and negative.
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(FaultE2E, garbageIsAnInvalidResponse)
{
    EmulatorProcess emu(EmulatorProcess::Options().fault("garbage"));
    ASSERT_TRUE(emu.ready()) << emu.error();
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Failed);
    // Only the beginning is compared, up to the opening bracket; what follows it is left open.
    EXPECT_EQ(emu.op().status().rfind("Erase Screen: 126,71,69 : 3 bytes written\r\n"
                                      "> Invalid Response(",
                                      0),
              0u)
        << emu.op().status();
}

// The first read gives up at about 600 ms. The second command follows at once and waits until
// about 1200 ms, so the answer to the first, due at 900 ms, arrives in time and is taken as its
// own. A pause between the two calls would change what is tested.
TEST(FaultE2E, aLateAnswerIsTakenByTheNextCommandThatDoesNotDiscard)
{
    // 900 ms is past the 600 ms the first read waits, and inside the second's.
    EmulatorProcess emu(EmulatorProcess::Options().fault("slow=900"));
    ASSERT_TRUE(emu.ready()) << emu.error();
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Failed);
    EXPECT_EQ(emu.op().status(), "Erase Screen: 126,71,69 : 3 bytes written\r\n> No response!");
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Done);
}

TEST(FaultE2E, aHangUpIsADisconnectAndLaterCommandsSendNothing)
{
    // The packet is 3 bytes, so a hang-up after 2 falls inside it and no answer can come. The
    // console's write still reports all 3.
    EmulatorProcess emu(EmulatorProcess::Options().fault("hangup-after=2"));
    ASSERT_TRUE(emu.ready()) << emu.error();
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Failed);
    EXPECT_EQ(emu.op().status(), "Erase Screen: 126,71,69 : 3 bytes written\r\n> No response!");
    EXPECT_TRUE(emu.port().disconnected());
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Failed);
    // The 0 shows that the port, once it knows of the disconnect, takes no more bytes; the first
    // command's text said 3.
    EXPECT_EQ(emu.op().status(), "Erase Screen: 126,71,69 : 0 bytes written\r\n> No response!");
}

} // namespace
} // namespace tavrel::test
