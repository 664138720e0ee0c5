/*
 * Sends text packets to a module and compares the resulting pixels with the font tables. The
 * packet builders character() and text() feed the drawing tests, while glyphPixels() lets the
 * fonts be checked without a module. Expected pictures come either from Font::isSet() or from a
 * second module that drew the same characters one by one.
 */
#include "ModuleHarness.h"

#include "Font.h"

#include <gmock/gmock.h>

#include <set>

namespace tavrel::test {
namespace {

const Bytes kAck = {6};
const Bytes kNak = {15};
constexpr std::uint16_t kBlue = 0x001F;

// The flags combine by addition, as the cases below show: 1 picks the small font, 4 makes x and y
// a column and row, and 8 leaves the background unpainted. With 5, column 39 and row 14 land at 39
// * 8 = 312 and 14 * 16 = 224.
Bytes character(int flags, int x, int y, char c)
{
    Bytes b = {126, 84, 67, static_cast<std::uint8_t>(flags)};
    put16(b, x);
    put16(b, y);
    b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

Bytes text(int flags, int x, int y, const std::string& s)
{
    Bytes b = {126, 84, 83, static_cast<std::uint8_t>(flags)};
    put16(b, x);
    put16(b, y);
    return withName(b, s);
}

std::vector<bool> glyphPixels(const Font& font, int code)
{
    std::vector<bool> bits;
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x)
            bits.push_back(font.isSet(static_cast<std::uint8_t>(code), x, y));
    return bits;
}

TEST(Fonts, EveryPrintableGlyphIsDrawnAndDistinctInBothSizes)
{
    for (const Font* font : {&font16x32(), &font8x16()}) {
        std::set<std::vector<bool>> seen;
        // Codes 33 to 126 make 94 glyphs. Equal glyphs collapse into one set entry, so a smaller
        // set means two characters look alike. The space is checked apart because it must be
        // blank.
        for (int code = 33; code < 127; ++code) {
            const auto bits = glyphPixels(*font, code);
            EXPECT_NE(std::count(bits.begin(), bits.end(), true), 0) << code;
            seen.insert(bits);
        }
        EXPECT_EQ(seen.size(), 94u) << font->width;
        const auto space = glyphPixels(*font, ' ');
        EXPECT_EQ(std::count(space.begin(), space.end(), true), 0);
    }
    EXPECT_EQ(font16x32().width, 16);
    EXPECT_EQ(font16x32().height, 32);
    EXPECT_EQ(font8x16().width, 8);
    EXPECT_EQ(font8x16().height, 16);
}

struct GlyphCase {
    const char* name;
    Bytes packet;
    int originX;
    int originY;
    const Font& font;
};

class PrintedGlyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(PrintedGlyph, SetsTheGlyphsPixelsAndPaintsTheCell)
{
    const GlyphCase& c = GetParam();
    ModuleHarness h;
    // A blue background tells a painted cell from the black of an untouched screen.
    h.send({126, 71, 66, 0, 0, 255});
    ASSERT_EQ(h.send(c.packet), kAck);
    int lit = 0;
    for (int y = 0; y < c.font.height; ++y) {
        for (int x = 0; x < c.font.width; ++x) {
            const bool set = c.font.isSet('A', x, y);
            lit += set ? 1 : 0;
            EXPECT_EQ(h.module.screen().pixel(c.originX + x, c.originY + y), set ? 0xFFFF : kBlue)
                << x << "," << y;
        }
    }
    // Catches glyph pixels set outside the cell, where the loop above does not look.
    EXPECT_EQ(h.litCount(), lit);
}

INSTANTIATE_TEST_SUITE_P(
    Text, PrintedGlyph,
    ::testing::Values(GlyphCase{"large", character(0, 10, 20, 'A'), 10, 20, font16x32()},
                      GlyphCase{"small", character(1, 10, 20, 'A'), 10, 20, font8x16()},
                      GlyphCase{"largeColumnRow", character(4, 3, 2, 'A'), 48, 64, font16x32()},
                      GlyphCase{"smallColumnRow", character(5, 39, 14, 'A'), 312, 224, font8x16()},
                      GlyphCase{"string", text(1, 100, 50, "A"), 100, 50, font8x16()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, TransparentGlyphLeavesTheCellAlone)
{
    ModuleHarness h;
    h.send({126, 71, 66, 0, 0, 255});
    // 9 is 8 + 1, transparent and small. The background is blue, so unset pixels that stay 0 prove
    // the cell was not painted.
    ASSERT_EQ(h.send(character(9, 0, 0, 'A')), kAck);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(h.module.screen().pixel(x, y), font8x16().isSet('A', x, y) ? 0xFFFF : 0);
}

TEST(Text, StringsAdvanceByTheGlyphWidthAndFollowLineBreaks)
{
    ModuleHarness h;
    ASSERT_EQ(h.send(text(1, 0, 0, "AB\r\nA")), kAck);
    ModuleHarness expected;
    expected.send(character(1, 0, 0, 'A'));
    expected.send(character(1, 8, 0, 'B'));
    expected.send(character(1, 0, 16, 'A'));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(h.module.screen().pixel(x, y), expected.module.screen().pixel(x, y))
                << x << "," << y;
}

TEST(Text, TextRunningOffTheScreenIsClipped)
{
    ModuleHarness h;
    // The very first glyph already crosses both edges: 310 + 16 is past 320 and 230 + 32 is past
    // 240. The second string starts at the lowest 16-bit coordinates, wholly off the screen.
    EXPECT_EQ(h.send(text(0, 310, 230, std::string(200, 'W'))), kAck);
    EXPECT_EQ(h.send(text(0, -32768, -32768, "W")), kAck);
    EXPECT_GT(h.litCount(), 0);
}

TEST(Text, AFontIndexBeyondTheTwoIsRefused)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(character(2, 0, 0, 'A')), kNak);
    EXPECT_EQ(h.send(text(3, 0, 0, "A")), kNak);
    EXPECT_EQ(h.litCount(), 0);
}

} // namespace
} // namespace tavrel::test
