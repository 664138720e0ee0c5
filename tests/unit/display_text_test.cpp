// Print Character and Print Text String against the fake port: flags, the
// character rule, the text packet and its length limit.
#include "commands/display/PrintCharacter.h"
#include "commands/display/PrintTextString.h"

#include "FakePort.h"
#include "RecordingOperator.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

class DisplayTextTest : public ::testing::Test {
protected:
    DisplayTextTest()
    {
        // Each write is answered with 6, which the commands report as acknowledged; the tests that
        // expect Done depend on it.
        port.respond([](FakePort& p, const Bytes&) { p.feed({6}); });
    }

    // Declaration order matters: port is built on clock, and ctx on port, clock and op, so ctx
    // comes last.
    VirtualClock clock;
    FakePort port{clock};
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
};

TEST_F(DisplayTextTest, printCharacterWithThePresetsSendsNineBytes)
{
    EXPECT_EQ(printCharacter({Point{10, 20}}, ctx), Outcome::Done);
    // After the three bytes of head come the flags, then x and y as two bytes each, low byte
    // first, then the character: 10 goes out as 10, 0 and the preset R as 82.
    EXPECT_EQ(port.written(), (Bytes{126, 84, 67, 0, 10, 0, 20, 0, 82}));
    EXPECT_EQ(port.discards(), 0);
    EXPECT_EQ(
        op.status(),
        "Text Character: 126,84,67,0,10,0,20,0,82,: 9 bytes written\r\n> Command Acknowledged");
}

TEST_F(DisplayTextTest, flagsAreTheFontIndexPlusFourForColumnRowPlusEightForTransparent)
{
    struct Case {
        TextOptions options;
        std::uint8_t flags;
    };
    // Font 1 with both options gives 1 + 4 + 8 = 13. The rows that set just one option would catch
    // the two being swapped.
    const std::vector<Case> cases = {
        {{0, false, false}, 0}, {{1, false, false}, 1}, {{0, true, false}, 4},
        {{0, false, true}, 8},  {{1, true, true}, 13},  {{0, true, true}, 12},
    };
    for (const Case& c : cases) {
        port.respond([](FakePort& p, const Bytes&) { p.feed({6}); });
        printCharacter({Point{0, 0}, "R", c.options}, ctx);
        // Byte 3 holds the flags in both packets, so one table serves both commands. Empty text
        // still makes a packet, so the flags can be read there too.
        EXPECT_EQ(port.writes().back().bytes[3], c.flags);
        printTextString({Point{0, 0}, "", c.options}, ctx);
        EXPECT_EQ(port.writes().back().bytes[3], c.flags);
    }
}

TEST_F(DisplayTextTest, characterIsTheFirstCharacterCodeAnd127)
{
    struct Case {
        std::string field;
        std::uint8_t byte;
    };
    // 127 is the highest code accepted. An empty field is no error but sends 0, and a leading
    // space is sent as 32, not trimmed.
    const std::vector<Case> cases = {
        {"AB", 65}, {"", 0}, {"\x7F", 127}, {"A\xC3\xA9", 65}, // only the first character is sent
        {" x", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(printCharacter({Point{1, 2}, c.field}, ctx), Outcome::Done);
        EXPECT_EQ(port.writes().back().bytes, (Bytes{126, 84, 67, 0, 1, 0, 2, 0, c.byte}));
    }
}

TEST_F(DisplayTextTest, aCharacterAbove127IsRefusedNamingItTheFontHasNone)
{
    // None of these codes has its low seven bits all zero, not even in the two 16-bit halves of
    // U+1F601, which end in 0x3D and 0x01. A code that does gets the other message, about a 0
    // byte, so a new row must keep to this.
    const struct {
        std::string text;
        const char* named;
    } cases[] = {
        {"\xC3\xA9", "\"\xC3\xA9\" (U+00E9)"},                  // e with acute accent
        {"caf\xE2\x82\xAC", "\"\xE2\x82\xAC\" (U+20AC)"},       // euro sign
        {"\xF0\x9F\x98\x81", "\"\xF0\x9F\x98\x81\" (U+1F601)"}, // outside 16 bits: one character
        {"\xC2\x81", "U+0081"},                                 // a control character: its code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        op.events.clear();
        EXPECT_EQ(printTextString({Point{0, 0}, c.text}, ctx), Outcome::Refused);
        // A UTF-8 character has at most four bytes, so this picks the single-character rows. The
        // six bytes of caf and the euro sign are left out, since print-char would send the c and
        // succeed.
        if (c.text.size() <= 4) { // one character: print-char takes it too
            EXPECT_EQ(printCharacter({Point{0, 0}, c.text}, ctx), Outcome::Refused);
        }
        ASSERT_FALSE(op.events.empty());
        // The text print ran first, so the front event is its message even when print-char has
        // added another.
        EXPECT_NE(op.events.front().find(std::string("The character ") + c.named +
                                         " cannot be sent: the module's font has only the "
                                         "characters 1 to 127."),
                  std::string::npos)
            << op.events.front();
    }
    EXPECT_TRUE(port.writes().empty());
}

TEST_F(DisplayTextTest, printTextWithThePresetTextSendsItAndItsClosingZero)
{
    EXPECT_EQ(printTextString({Point{0, 0}}, ctx), Outcome::Done);
    // Eight bytes of head, flags and position, the 16 preset characters and the closing zero make
    // 25.
    const Bytes expected = {126, 84, 83,  0,   0,   0,  0,  0,   69,  110, 116, 101, 114,
                            32,  84, 101, 120, 116, 32, 72, 101, 114, 101, 46,  0};
    EXPECT_EQ(port.written(), expected);
    EXPECT_EQ(op.status(),
              "Text Character: 126,84,83,0,0,0,0,0,69,110,116,101,114,32,84,101,120,"
              "116,32,72,101,114,101,46,0,: 25 bytes written\r\n> Command Acknowledged");
}

TEST_F(DisplayTextTest, textBytesFollowTheCharacterRule)
{
    struct Case {
        std::string text;
        Bytes tail; // after the eight bytes of head, flags and position
    };
    const std::vector<Case> cases = {
        {"", {0}},
        {"a\r\nb", {97, 13, 10, 98, 0}},
        {"caf\x7F \x01", {99, 97, 102, 127, 32, 1, 0}},
    };
    for (const Case& c : cases) {
        printTextString({Point{300, 200}, c.text, {1, true, false}}, ctx);
        // Font 1 plus 4 for column-row gives flags 5, and 300 is split as 44 + 1 x 256. The mode
        // does not rescale the position.
        Bytes expected = {126, 84, 83, 5, 44, 1, 200, 0};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(port.writes().back().bytes, expected);
    }
}

TEST_F(DisplayTextTest, aTextOf291CharactersFillsThePacketAndOneMoreIsRefused)
{
    EXPECT_EQ(printTextString({Point{0, 0}, std::string(291, 'x')}, ctx), Outcome::Done);
    // 8 bytes before the text + 291 characters + the closing zero = 300.
    EXPECT_EQ(port.written().size(), 300u);

    // A marker text: finding it again below shows that the refusal left the status alone.
    op.setStatus("before");
    const std::size_t writes = port.writes().size();
    EXPECT_EQ(printTextString({Point{0, 0}, std::string(292, 'x')}, ctx), Outcome::Refused);
    EXPECT_EQ(port.writes().size(), writes);
    // The list is not cleared after the first print, so the exact match also shows that a
    // successful print adds no event.
    EXPECT_EQ(op.events,
              std::vector<std::string>{"message[Print Text Error]: Text too long! No more "
                                       "than 291 characters can be printed at once."});
    EXPECT_EQ(op.status(), "before");
}

TEST_F(DisplayTextTest, positionIsCheckedWithTheBoundsRuleAlsoInColumnRowMode)
{
    // The limits are in pixels in both modes: row 300 is refused as a y of 300 would be, not
    // against a number of text rows.
    EXPECT_EQ(printCharacter({Point{39, 14}, "R", {0, true, false}}, ctx), Outcome::Done);
    EXPECT_EQ(printCharacter({Point{0, 300}, "R", {0, true, false}}, ctx), Outcome::Refused);
    EXPECT_EQ(printTextString({Point{320, 0}}, ctx), Outcome::Refused);
    EXPECT_EQ(port.writes().size(), 1u);
    EXPECT_EQ(op.status(), "Set pixel bounds error.");
    // An off-screen position is reported before a long text is.
    op.events.clear();
    EXPECT_EQ(printTextString({Point{-1, 0}, std::string(400, 'x')}, ctx), Outcome::Refused);
    EXPECT_EQ(op.events,
              std::vector<std::string>{"message[Set Pixel Error]: Pixel out of bounds!"});
}

TEST_F(DisplayTextTest, everyLineBreakGoesOutAsCarriageReturnAndLineFeed)
{
    struct Case {
        std::string text;
        Bytes tail;
    };
    // CR LF is one break, but LF CR is two: the LF is expanded by itself and then the CR, giving
    // 13, 10, 13, 10.
    const std::vector<Case> cases = {
        {"a\nb", {97, 13, 10, 98, 0}}, {"a\r\nb", {97, 13, 10, 98, 0}},
        {"a\rb", {97, 13, 10, 98, 0}}, {"a\n\nb", {97, 13, 10, 13, 10, 98, 0}},
        {"\n\r", {13, 10, 13, 10, 0}}, {"a\n", {97, 13, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printTextString({Point{0, 0}, c.text}, ctx), Outcome::Done);
        Bytes expected = {126, 84, 83, 0, 0, 0, 0, 0};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(port.writes().back().bytes, expected);
    }
    // The character field's line break is its first character, 13.
    EXPECT_EQ(printCharacter({Point{0, 0}, "\nx"}, ctx), Outcome::Done);
    EXPECT_EQ(port.writes().back().bytes.back(), 13);
    // Each line break counts two characters against the limit, as it is sent.
    std::string lines;
    // Each x and its break count 1 + 2 = 3, so 97 rounds make 291 although the string holds only
    // 194 characters. One more break brings it to 293.
    for (int i = 0; i < 97; ++i)
        lines += "x\n";
    EXPECT_EQ(printTextString({Point{0, 0}, lines}, ctx), Outcome::Done); // 291 characters
    EXPECT_EQ(printTextString({Point{0, 0}, lines + "\n"}, ctx), Outcome::Refused);
}

TEST_F(DisplayTextTest, aCharacterThatWouldGoOutAsZeroIsRefusedBeforeAnythingIsSent)
{
    struct Case {
        std::string text;
        std::string named;
    };
    // A character is sent as its code AND 127, so a multiple of 128 such as 0x3000 or 0x80 would
    // become 0. Those codes are above 127 as well, yet they get this message and not the one about
    // the font. The length 3 in the U+0000 row is needed because a plain literal would end at its
    // zero.
    const std::vector<Case> cases = {
        {"A\xE3\x80\x80~SPOWNED.BMP", "\"\xE3\x80\x80\" (U+3000)"},
        {"\xE4\xB8\x80", "\"\xE4\xB8\x80\" (U+4E00)"},
        {"ok\xC2\x80", "U+0080"},
        {"\xF0\x90\x80\x80", "\"\xF0\x90\x80\x80\" (U+10000)"}, // both halves are 0 AND 127
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\" (U+1F600)"}, // its second half is
        {std::string("~\0~", 3), "U+0000"},
        {"x\x80", "U+0080"}, // a byte that is not UTF-8 stands for itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        op.events.clear();
        op.setStatus("before");
        EXPECT_EQ(printTextString({Point{0, 0}, c.text}, ctx), Outcome::Refused);
        // One such character refuses the whole text, so the good ones before it, such as ok, are
        // not sent either.
        EXPECT_TRUE(port.writes().empty());
        EXPECT_EQ(op.events, std::vector<std::string>{
                                 "message: The character " + c.named +
                                 " cannot be sent: the module would receive it as a 0 byte, "
                                 "the end of the text."});
        EXPECT_EQ(op.status(), "before");
    }
    // The character field: only its first character is sent, and only that one counts.
    EXPECT_EQ(printCharacter({Point{0, 0}, "\xE3\x80\x80"}, ctx), Outcome::Refused);
    EXPECT_EQ(printCharacter({Point{0, 0}, "\xF0\x90\x80\x80"}, ctx), Outcome::Refused);
    EXPECT_TRUE(port.writes().empty());
    EXPECT_EQ(printCharacter({Point{0, 0}, "A\xE3\x80\x80"}, ctx), Outcome::Done);
    EXPECT_EQ(printCharacter({Point{0, 0}, ""}, ctx), Outcome::Done); // an empty field sends 0
    EXPECT_EQ(port.writes().back().bytes.back(), 0);
}

} // namespace
} // namespace tavrel::test
