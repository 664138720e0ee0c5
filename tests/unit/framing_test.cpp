// Packet arguments, text conversions and the four transmit log forms.
#include "protocol/Numbers.h"
#include "protocol/Text.h"
#include "protocol/TransmitLog.h"

#include <gtest/gtest.h>

namespace tavrel::test {

TEST(SixteenBitArgument, SendsTheLowSixteenBitsLowByteFirst)
{
    // 319 is 1 * 256 + 63, so it goes out as 63, 1. Values outside sixteen bits are cut without an
    // error: 65536 becomes 0, 0 and the largest int becomes 255, 255. A 126 is sent as it is, with
    // no escape, although the packets in the log tests begin with that byte.
    const struct {
        std::int32_t value;
        Bytes wire;
    } cases[] = {
        {319, {63, 1}},  {320, {64, 1}},     {-1, {255, 255}},         {65536, {0, 0}},
        {126, {126, 0}}, {-32768, {0, 128}}, {2147483647, {255, 255}},
    };
    for (const auto& c : cases) {
        Bytes buf;
        appendSixteen(buf, c.value);
        EXPECT_EQ(buf, c.wire) << c.value;
    }
    // A one-byte argument keeps the low eight bits in the same way: 263 becomes 7.
    EXPECT_EQ(byteArg(256 + 7), 7);
    EXPECT_EQ(byteArg(-1), 255);
}

TEST(TextToNumber, FollowsTheCLibraryRulesAndSaturates)
{
    const struct {
        const char* text;
        // Reading skips leading blanks, takes one sign and stops at the first character that is no
        // digit, so "0x10" gives 0 and so does "- 3". The limits are those of 32 bits even where
        // long is wider. The lowest value is written as a subtraction because 2147483648 does not
        // fit an int.
        std::int32_t value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {" 7", 7},
        {"\t-15x", -15},
        {"+3", 3},
        {"", 0},
        {"- 3", 0},
        {"0x10", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {" 15abc", 15},
        {"007", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToLong(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToBytes, SendsEachCharacterCodeAnd127)
{
    EXPECT_EQ(textToBytes("Hi!"), (Bytes{72, 105, 33}));
    // U+00E9 is 233: 233 AND 127 = 105. U+20AC (euro) is 8364 AND 127 = 44.
    EXPECT_EQ(textToBytes("\xC3\xA9\xE2\x82\xAC"), (Bytes{105, 44}));
    // A character beyond the basic plane is two code units, as the window counts it.
    EXPECT_EQ(characterCount("\xF0\x9F\x98\x80"), 2u);
    // A stray byte that is not UTF-8 stands for itself.
    EXPECT_EQ(textToBytes("\xFF"), (Bytes{127}));
    // The way back masks nothing: byte 200 is taken as U+00C8 and written as two bytes of UTF-8.
    EXPECT_EQ(bytesToText(Bytes{65, 200}.data(), 2), "A\xC3\x88");
}

TEST(TextToBytes, FindsTheFirstCharacterThatWouldGoOutAsZero)
{
    // A character is found when one of its UTF-16 units has its low seven bits all zero. U+1F600
    // is D83D DE00 and the second half gives 0; U+1F601 ends in DE01 and passes. The result is the
    // whole character, not the half. The literal before "b" is split because the hex escape would
    // otherwise take the b as a digit.
    const struct {
        const char* text;
        std::optional<char32_t> zero;
    } cases[] = {
        {"plain ~ text \x7F", std::nullopt},
        {"\xC2\x81\xE3\x80\x81\xF0\x9F\x98\x81", std::nullopt}, // U+0081, U+3001, U+1F601
        {"a\xC2\x80"
         "b\xE3\x80\x80",
         0x80}, // the first of two
        {"\xE3\x80\x80", 0x3000},
        {"\xE4\xB8\x80", 0x4E00},
        {"\xF0\x90\x80\x80", 0x10000}, // halves D800 and DC00
        {"\xF0\x9F\x98\x80", 0x1F600}, // halves D83D and DE00
        {"\xF0\x90\x81\x81", 0x10041}, // D800 alone is enough
        {"\x80", 0x80},                // not UTF-8: the byte's own value
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstZeroCharacter(c.text), c.zero) << c.text;
}

TEST(TextToBytes, LineBreaksBecomeCarriageReturnAndLineFeed)
{
    // A pair already in place counts as one break and is not doubled. "\n\r" is in the wrong order
    // and so counts as two, as does a lone return before a pair.
    const struct {
        const char* text;
        const char* sent;
    } cases[] = {
        {"a\nb", "a\r\nb"},     {"a\r\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"\n\n", "\r\n\r\n"},
        {"\r\r\n", "\r\n\r\n"}, {"\n\r", "\r\n\r\n"}, {"none", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withCrLf(c.text), c.sent) << c.text;
}

TEST(TransmitLog, FixedFormatListsTheBytesThenTheCountWritten)
{
    const Bytes erase{126, 71, 69};
    EXPECT_EQ(fixedLog("Erase Screen: ", erase, 3), "Erase Screen: 126,71,69 : 3 bytes written");
    // The count is what was written, not the length of the list: a write that sent nothing still
    // shows the three bytes meant to go.
    EXPECT_EQ(fixedLog("Erase Screen: ", erase, 0), "Erase Screen: 126,71,69 : 0 bytes written");
    const Bytes pixel{126, 68, 83, 10, 0, 20, 0};
    // With four arguments the third limits how many bytes are listed and the fourth is the count
    // written, so five of the seven bytes appear.
    EXPECT_EQ(fixedLog("Set Pixel: ", pixel, 5, 7), "Set Pixel: 126,68,83,10,0 : 7 bytes written");
}

TEST(TransmitLog, CompactListPutsACommaAfterEveryByte)
{
    EXPECT_EQ(FormatByteList(Bytes{126, 71, 69}, 3), "126,71,69,: 3 bytes written");
    EXPECT_EQ("Read Pixel: " + FormatByteList(Bytes{126, 71, 82, 10, 0, 20, 0}, 7),
              "Read Pixel: 126,71,82,10,0,20,0,: 7 bytes written");
}

TEST(TransmitLog, CommaBlankListHasNoLineBreaks)
{
    // Twenty values are enough to make the wrapped form break, so the missing line break tells the
    // two apart.
    Bytes many(20, 1);
    const std::string line = commaBlankLog("Draw Polyline: ", many, 20);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(commaBlankLog("L: ", Bytes{1, 2}, 2), "L: 1, 2, : 2 bytes written");
}

TEST(TransmitLog, WrappedListBreaksAfterSixteenThenEveryFifteen)
{
    auto values = [](int n) {
        Bytes b;
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<std::uint8_t>(i));
        return b;
    };
    std::string first16;
    // Values 0 to 15 make up the first line. The break follows the sixteenth at once, even when
    // nothing comes after it, so the count then starts a line of its own.
    for (int i = 0; i < 16; ++i)
        first16 += std::to_string(i) + ", ";
    EXPECT_EQ(wrappedLog("W: ", values(16), 16), "W: " + first16 + "\r\n: 16 bytes written");
    EXPECT_EQ(wrappedLog("W: ", values(17), 17), "W: " + first16 + "\r\n16, : 17 bytes written");
    // The second break comes after 16 + 15 = 31 values, the last of which is 30. Fifteen values
    // give no break at all.
    const std::string log31 = wrappedLog("W: ", values(31), 31);
    EXPECT_NE(log31.find("30, \r\n: 31 bytes written"), std::string::npos);
    EXPECT_EQ(wrappedLog("W: ", values(15), 15).find('\r'), std::string::npos);
}

TEST(WholeInteger, TakesOnlyAWholeIntegerAsTheWindowsIntegerFieldsDo)
{
    // Unlike textToLong, which reads 12 from "12abc" and saturates, this refuses trailing text and
    // numbers beyond 32 bits. Blanks around the number are allowed, but not inside it.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"12abc", {}},
        {"", {}},
        {"-", {}},
        {"2147483648", {}},
        {"1 2", {}},
        {"0x10", {}},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeInteger(c.text), c.value) << '"' << c.text << '"';
}

} // namespace tavrel::test
