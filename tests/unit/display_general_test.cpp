// The colour commands, Read Pixel Color with its colour answer, and Get Device
// Info with its identity text, against the fake port.
#include "commands/display/DeviceInfo.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/display/SetColor.h"

#include "FakePort.h"
#include "RecordingOperator.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

// Also notes what the status window held while the viewer was open.
class ViewerOperator : public RecordingOperator {
public:
    void showText(const std::string& title, const std::string& text) override
    {
        // Copied before the call is passed on: the reply's line is added to the status later, and
        // the final text alone could not show which came first.
        statusAtViewer = status();
        RecordingOperator::showText(title, text);
    }
    std::string statusAtViewer;
};

// Tests that check elapsed time or discards for each row make their own clock and port instead,
// because these would carry both over from row to row.
class DisplayGeneralTest : public ::testing::Test {
protected:
    VirtualClock clock;
    FakePort port{clock};
    ViewerOperator op;
    CommandContext ctx{port, clock, op};
};

TEST_F(DisplayGeneralTest, colourCommandsSendThePickerBytesRedGreenBlue)
{
    struct Case {
        bool background;
        ColorRef color;
        Bytes packet;
        std::string log;
    };
    // A colour holds red in its lowest byte: 0x00123456 gives 0x56, 0x34, 0x12, sent as 86, 52,
    // 18. The last row has 126 as its red value, the same as the packet's first byte, and it is
    // sent unchanged.
    const std::vector<Case> cases = {
        {true,
         0x000000,
         {126, 71, 66, 0, 0, 0},
         "Set Background Color: 126,71,66,0,0,0 : 6 bytes written"},
        {false,
         0xFFFFFF,
         {126, 71, 70, 255, 255, 255},
         "Set Foreground Color: 126,71,70,255,255,255 : 6 bytes written"},
        {false,
         0x00123456,
         {126, 71, 70, 86, 52, 18},
         "Set Foreground Color: 126,71,70,86,52,18 : 6 bytes written"},
        {true,
         0x0000007E,
         {126, 71, 66, 126, 0, 0},
         "Set Background Color: 126,71,66,126,0,0 : 6 bytes written"},
    };
    port.respond([](FakePort& p, const Bytes&) { p.feed({6}); });
    for (const Case& c : cases) {
        const Outcome outcome =
            c.background ? setBackgroundColor({c.color}, ctx) : setForegroundColor({c.color}, ctx);
        EXPECT_EQ(outcome, Outcome::Done);
        // The port keeps the writes of earlier rows, so the newest one is compared.
        EXPECT_EQ(port.writes().back().bytes, c.packet);
        // The operator is shared too, yet the whole text matches: a new command replaces the
        // status and does not add to it.
        EXPECT_EQ(op.status(), c.log + "\r\n> Command Acknowledged");
    }
    // Checked once, after the loop, because the count covers the four rows together.
    EXPECT_EQ(port.discards(), 0);
}

TEST_F(DisplayGeneralTest, colourCommandWithoutAPortLogsZeroAndNoResponse)
{
    NoPort none;
    // The packet is still built and logged without a port; only the count and the verdict tell
    // that nothing was sent.
    CommandContext noPort{none, clock, op};
    EXPECT_EQ(setForegroundColor({0xFFFFFF}, noPort), Outcome::Failed);
    EXPECT_EQ(op.status(),
              "Set Foreground Color: 126,71,70,255,255,255 : 0 bytes written\r\n> No response!");
}

TEST_F(DisplayGeneralTest, readPixelColourTakesFourBytesAsTheForegroundColour)
{
    port.feed({15}); // a late byte from before: discarded
    port.respond([](FakePort& p, const Bytes&) { p.feed({6, 255, 0, 0}, 1, 1); });
    const CommandResult r = readPixelColor({Point{10, 20}}, ctx);
    // The whole of what was written is compared, so this also shows that the command sends nothing
    // besides its packet.
    EXPECT_EQ(port.written(), (Bytes{126, 71, 82, 10, 0, 20, 0}));
    EXPECT_EQ(port.discards(), 1);
    EXPECT_EQ(r.outcome, Outcome::Done);
    ASSERT_TRUE(r.values.pixel.has_value());
    // The answer 255, 0, 0 is red, which sits in the lowest byte, hence 0x0000FF.
    EXPECT_EQ(*r.values.pixel, 0x0000FFu);
    EXPECT_EQ(op.status(), "Read Pixel: 126,71,82,10,0,20,0,: 7 bytes written\r\n"
                           "> Foreground color set to 24-bit color response: 6, 255, 0, 0");
}

TEST_F(DisplayGeneralTest, colourAnswerOfFewerThanFourBytesLeavesThePickerAlone)
{
    struct Case {
        Bytes answer;
        std::int64_t endsAt; // the answer's read gives up by then
    };
    // 1 ms pause, then the read: 900 ms for nothing, 200 ms after the last byte otherwise.
    const std::vector<Case> cases = {{{}, 901}, {{15}, 201}, {{6, 1, 2}, 201}};
    for (const Case& c : cases) {
        // The clock starts at 0 for each row, so the time at the end is the time this one read
        // took.
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        // A status set beforehand shows that the verdict is added after the command's line and
        // does not replace it.
        o.setStatus("Read Pixel: ...");
        p.feed(c.answer);
        EXPECT_EQ(ReadColorReply(p, clk, o), std::nullopt);
        EXPECT_EQ(o.status(), "Read Pixel: ...\r\n> Invalid color response!");
        EXPECT_EQ(p.pending(), 0u); // what did arrive is consumed
        EXPECT_EQ(clk.nowMs(), c.endsAt);
    }
}

TEST_F(DisplayGeneralTest,
       readPixelColourAnswerWithAnotherFirstByteStillSetsTheColourButIsNoSuccess)
{
    // 21 is neither an acknowledgement nor a refusal; the three colour bytes after it are
    // complete.
    port.respond([](FakePort& p, const Bytes&) { p.feed({21, 1, 2, 3}); });
    const CommandResult r = readPixelColor({Point{0, 0}}, ctx);
    // The colour depends on four bytes having arrived, the outcome on the first of them being 6. A
    // caller that needs success must look at the outcome, not only at whether a colour is there.
    EXPECT_EQ(r.values.pixel, makeColor(1, 2, 3));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_NE(op.status().find("response: 21, 1, 2, 3"), std::string::npos);
}

TEST_F(DisplayGeneralTest, readPixelColourOffTheScreenSendsNothing)
{
    const CommandResult r = readPixelColor({Point{320, 0}}, ctx);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_FALSE(r.values.pixel.has_value());
    EXPECT_TRUE(port.writes().empty());
    // The refusal comes before the discard, so bytes waiting in the port would stay there.
    EXPECT_EQ(port.discards(), 0);
    EXPECT_EQ(op.status(), "Set pixel bounds error.");
}

TEST_F(DisplayGeneralTest, deviceInfoSendsTheRepeatFlagAndLogsOnlyTheFirstTwoBytes)
{
    for (const bool repeat : {false, true}) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        CommandContext cx{p, clk, o};
        // The 0 ends the text, so the 6 after it is read as the status and not shown.
        p.respond([](FakePort& fp, const Bytes&) { fp.feed({'A', 'B', 'C', 0, 6}); });
        EXPECT_EQ(getDeviceInfo({repeat}, cx), Outcome::Done);
        // The repeat flag is the fourth byte of the packet. The log line below is the same for
        // both values, so only the bytes written show it.
        EXPECT_EQ(p.written(), (Bytes{126, 71, 73, static_cast<std::uint8_t>(repeat ? 1 : 0)}));
        EXPECT_EQ(p.discards(), 1);
        EXPECT_EQ(o.events, std::vector<std::string>{"viewer[Device Info:]: ABC"});
        EXPECT_EQ(o.status(), "Get Info: 126,71 : 4 bytes written\r\n> Command Acknowledged");
    }
}

TEST_F(DisplayGeneralTest, identityTextEndsAtZeroAtAByteAbove127AndAtSilence)
{
    struct Case {
        const char* name;
        Bytes answer;
        std::string shown;
        std::string verdict;
        std::int64_t endsAt;
    };
    // The byte that ends a text is used up and neither shown nor taken as the status: after 200
    // the 6 still acknowledges. 128 is the lowest value that ends a text in this way. Line ends
    // inside the text are kept. With the bytes ready, reading costs no time, and the 10 ms are the
    // pause before the reply.
    const std::vector<Case> cases = {
        {"zero byte",
         {'I', 'D', '\r', '\n', 'x', 0, 6},
         "ID\r\nx",
         "\r\n> Command Acknowledged",
         10},
        {"byte above 127", {'A', 'B', 200, 6}, "AB", "\r\n> Command Acknowledged", 10},
        {"byte 128", {'A', 128, 15}, "A", "\r\n> Command Error", 10},
        // the third read waits out its 600 ms; then ReadReply waits 10 and 600 more
        {"silence after the text", {'A', 'B'}, "AB", "\r\n> No response!", 1210},
        {"silence from the start", {}, "", "\r\n> No response!", 1210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clk;
        FakePort p(clk);
        ViewerOperator o;
        CommandContext cx{p, clk, o};
        p.respond([&c](FakePort& fp, const Bytes&) { fp.feed(c.answer); });
        getDeviceInfo({false}, cx);
        EXPECT_EQ(o.events, std::vector<std::string>{"viewer[Device Info:]: " + c.shown});
        EXPECT_EQ(o.statusAtViewer,
                  "Get Info: 126,71 : 4 bytes written"); // shown before the reply is read
        EXPECT_EQ(o.status(), "Get Info: 126,71 : 4 bytes written" + c.verdict);
        // The exact time shows that silence costs one timeout for the text and one for the status,
        // not one for each missing character.
        EXPECT_EQ(clk.nowMs(), c.endsAt);
    }
}

TEST_F(DisplayGeneralTest, aTextPast64KiBIsReadToItsEndBeforeTheStatusByte)
{
    struct Case {
        const char* name;
        Bytes ending;
        std::string verdict;
    };
    // The three endings are repeated with a long text, because reading must go on to the real end
    // after the limit is passed.
    const std::vector<Case> cases = {
        {"ended by 0", {0, 6}, "\r\n> Command Acknowledged"},
        {"ended by a byte above 127", {200, 15}, "\r\n> Command Error"},
        {"ended by silence", {}, "\r\n> No response!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clk;
        FakePort p(clk);
        ViewerOperator o;
        CommandContext cx{p, clk, o};
        p.respond([&c](FakePort& fp, const Bytes&) {
            // 70000 is 4464 more than the 65536 kept. The surplus has to be read and dropped;
            // otherwise an A would be taken for the status byte.
            fp.feed(Bytes(70000, 'A'));
            fp.feed(c.ending);
        });
        getDeviceInfo({false}, cx);
        // Guards the index used below.
        ASSERT_EQ(o.events.size(), 1u);
        const std::string prefix = "viewer[Device Info:]: ";
        // Cuts off the event's title by its length, leaving the shown text: the part kept, then
        // the note about the cut.
        EXPECT_EQ(o.events[0].substr(prefix.size()),
                  std::string(65536, 'A') + "\r\n[Text cut: more than 65536 characters received.]");
        EXPECT_EQ(o.status(), "Get Info: 126,71 : 4 bytes written" + c.verdict);
        EXPECT_EQ(p.pending(), 0u); // nothing left over for the next command
    }
}

TEST_F(DisplayGeneralTest, anIdentityTextOfExactly64KiBIsWhole)
{
    // Exactly at the limit, with only the ending 0 after it. That 0 must not count as a character
    // too many, or a complete text would be marked as cut.
    Bytes answer(65536, 'z');
    answer.push_back(0);
    port.feed(answer);
    const IdentityText identity = readIdentityText(port);
    EXPECT_FALSE(identity.cut);
    EXPECT_EQ(identity.text.size(), 65536u);
    // The ending 0 has been taken from the port as well, so a status byte would be next.
    EXPECT_EQ(port.pending(), 0u);
}

} // namespace
} // namespace tavrel::test
