// The one-byte reply reader and the reference command, on a virtual clock.
#include "CommandBench.h"
#include "FakePort.h"
#include "RecordingOperator.h"
#include "commands/display/ClearScreen.h"
#include "protocol/ReadReply.h"

#include <gtest/gtest.h>

namespace tavrel::test {

namespace {

using Bench = CommandBench;

} // namespace

TEST(ReadReply, AppendsTheVerdictOfTheStatusByte)
{
    // The verdict shows the byte as a signed number: 200 becomes 200 - 256 = -56 and 255 becomes
    // -1, while 21 stays 21.
    const struct {
        std::uint8_t status;
        const char* verdict;
    } cases[] = {
        {6, "\r\n> Command Acknowledged"},   {15, "\r\n> Command Error"},
        {21, "\r\n> Invalid Response(21)"},  {200, "\r\n> Invalid Response(-56)"},
        {255, "\r\n> Invalid Response(-1)"}, {0, "\r\n> Invalid Response(0)"},
    };
    for (const auto& c : cases) {
        // A new bench for each case starts the clock and the log afresh, so no byte or text
        // carries over.
        Bench b;
        b.op.setStatus("log");
        b.port.feed({c.status}, 5);
        const Reply reply = ReadReply(b.port, b.clock, b.op);
        EXPECT_EQ(b.op.status(), std::string("log") + c.verdict) << int(c.status);
        // The returned reply is Acknowledged for 6 alone; the log text and the reply are checked
        // separately.
        EXPECT_EQ(reply == Reply::Acknowledged, c.status == 6);
    }
}

TEST(ReadReply, SilenceGivesNoResponseAfterTheOneByteTimeout)
{
    Bench b;
    b.op.setStatus("log");
    EXPECT_EQ(ReadReply(b.port, b.clock, b.op), Reply::None);
    EXPECT_EQ(b.op.status(), "log\r\n> No response!");
    EXPECT_EQ(b.clock.nowMs(), 10 + 600); // the 10 ms pause, then 500 + 100 x 1
}

TEST(ReadReply, WithNoPortAnswersAtOnce)
{
    VirtualClock clock;
    NoPort none;
    RecordingOperator op;
    CommandContext ctx{none, clock, op};
    // The port takes no bytes, yet the command still logs its packet with a count of 0 and goes on
    // to the reply reader, which adds the verdict.
    EXPECT_EQ(clearScreen(ctx), Outcome::Failed);
    EXPECT_EQ(op.status(), "Erase Screen: 126,71,69 : 0 bytes written\r\n> No response!");
    EXPECT_EQ(clock.nowMs(), 10); // only the fixed pause before the read
}

TEST(ClearScreen, SendsItsPacketLogsItAndReadsTheAnswer)
{
    Bench b;
    b.port.feed({6}, 30);
    EXPECT_EQ(clearScreen(b.ctx), Outcome::Done);
    EXPECT_EQ(b.port.written(), (Bytes{126, 71, 69}));
    // The command leaves waiting input alone, so a byte that came earlier would be taken as its
    // answer.
    EXPECT_EQ(b.port.discards(), 0);
    EXPECT_EQ(b.op.status(), "Erase Screen: 126,71,69 : 3 bytes written\r\n> Command Acknowledged");
}

TEST(ClearScreen, AShortWriteIsLoggedAsTheCountAcceptedAndNotRetried)
{
    Bench b;
    // Two of the three bytes are accepted. The single entry in writes() shows that the rest is not
    // sent again, and the answer is read all the same.
    b.port.limitWrites(2);
    b.port.feed({15}, 100);
    EXPECT_EQ(clearScreen(b.ctx), Outcome::Failed);
    EXPECT_EQ(b.port.writes().size(), 1u);
    EXPECT_EQ(b.op.status(), "Erase Screen: 126,71,69 : 2 bytes written\r\n> Command Error");
}

TEST(ClearScreen, ALateStatusByteAnswersTheNextCommandThatDoesNotDiscard)
{
    Bench b;
    b.port.feedAt(700, {6}); // after the first read gave up at 610 ms
    EXPECT_EQ(clearScreen(b.ctx), Outcome::Failed);
    EXPECT_EQ(b.op.status(), "Erase Screen: 126,71,69 : 3 bytes written\r\n> No response!");
    b.port.feedAt(2000, {15}); // the second command's own answer comes later still
    // The second command starts at 610 ms, pauses 10 ms and could wait until 1220 ms. The 6 due at
    // 700 ms falls inside that time and is taken as its answer, so the outcome is Done although
    // the byte belonged to the first command.
    EXPECT_EQ(clearScreen(b.ctx), Outcome::Done);
    EXPECT_EQ(b.op.status(), "Erase Screen: 126,71,69 : 3 bytes written\r\n> Command Acknowledged");
    EXPECT_EQ(b.port.pending(), 1u); // the module's 15 waits for whoever reads next
}

} // namespace tavrel::test
