// The display commands against the module emulator over a real
// pseudo-terminal: what is drawn reads back in the colour it was drawn in,
// and the module's identity text reaches the viewer.
#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "commands/display/ClearScreen.h"
#include "commands/display/DeviceInfo.h"
#include "commands/display/DrawCircle.h"
#include "commands/display/DrawLine.h"
#include "commands/display/DrawRectangle.h"
#include "commands/display/PrintCharacter.h"
#include "commands/display/PrintTextString.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/display/SetColor.h"
#include "commands/display/SetPixel.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

// The module keeps 5-6-5 pixels, so a channel reads back within a step of 8.
void expectNear(ColorRef got, ColorRef want, const char* where)
{
    // Channels are compared one by one, since a small difference in one of them can be a large one
    // in the packed number.
    const int channels[3][2] = {
        {redOf(got), redOf(want)}, {greenOf(got), greenOf(want)}, {blueOf(got), blueOf(want)}};
    // A channel kept in five bits moves in steps of 8: 255 cut to 248 is 7 away and passes, while
    // a difference of 8 fails.
    for (const auto& c : channels)
        EXPECT_LE(std::abs(c[0] - c[1]), 7) << where << ": got 0x" << std::hex << got;
}

// A failed read is recorded as a test failure but does not stop the test. With no pixel in the
// result the caller gets a value with every bit set, which also counts as lit in the text test's
// scan, so the outcome check is what reports the failure.
ColorRef readBack(EmulatorProcess& emu, Point at)
{
    const CommandResult r = readPixelColor({at}, emu.ctx());
    EXPECT_EQ(r.outcome, Outcome::Done);
    return r.values.pixel.value_or(0xFFFFFFFFu);
}

TEST(DisplayCommandsE2E, whatIsDrawnReadsBackInTheForegroundColour)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    CommandContext& ctx = emu.ctx();
    const ColorRef background = makeColor(0, 0, 128);
    const ColorRef red = makeColor(255, 0, 0);
    const ColorRef green = makeColor(0, 255, 0);
    // The set-up steps use ASSERT because every later background check relies on this colour
    // having filled the screen.
    ASSERT_EQ(setBackgroundColor({background}, ctx), Outcome::Done);
    ASSERT_EQ(clearScreen(ctx), Outcome::Done);

    ASSERT_EQ(setForegroundColor({red}, ctx), Outcome::Done);
    ASSERT_EQ(drawLine({{0, 0}, {319, 239}}, ctx), Outcome::Done);
    // Coordinates go out low byte first: 319 is 63 + 1 * 256, hence 63,1, and 239 is 239,0. Three
    // command bytes and four coordinates of two bytes make the 11.
    EXPECT_EQ(emu.op().status(), "Draw Line: 126,68,76,0,0,0,0,63,1,239,0 : 11 bytes written\r\n"
                                 "> Command Acknowledged");
    expectNear(readBack(emu, {0, 0}), red, "line start");
    expectNear(readBack(emu, {319, 239}), red, "line end");
    expectNear(readBack(emu, {319, 0}), background, "off the line");

    ASSERT_EQ(setForegroundColor({green}, ctx), Outcome::Done);
    // With a radius of 10, the point 5 to the right of the centre is inside and the one 30 to the
    // right is outside. The red diagonal passes above all three points, so it cannot colour them.
    ASSERT_EQ(drawCircle({{100, 100}, 10, true, false}, ctx), Outcome::Done);
    expectNear(readBack(emu, {100, 100}), green, "solid circle centre");
    expectNear(readBack(emu, {105, 100}), green, "inside the circle");
    expectNear(readBack(emu, {130, 100}), background, "outside the circle");

    // The foreground is still green here, so the fill colour has to come from the rectangle's own
    // flags.
    ASSERT_EQ(drawRectangle({{200, 150}, {220, 170}, true, true}, ctx), Outcome::Done);
    expectNear(readBack(emu, {210, 160}), background, "filled with the background colour");

    ASSERT_EQ(setPixel({{5, 6}}, ctx), Outcome::Done);
    expectNear(readBack(emu, {5, 6}), green, "pixel");
    // The status is that of the latest command, which is the read inside readBack and not
    // setPixel. The command line test below shows the same line for read-pixel.
    EXPECT_NE(emu.op().status().find("> Foreground color set to 24-bit color response: 6, "),
              std::string::npos);
}

TEST(DisplayCommandsE2E, textInBothFontsIsAcknowledgedAndDrawsInTheForegroundColour)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    CommandContext& ctx = emu.ctx();
    ASSERT_EQ(setBackgroundColor({kBlack}, ctx), Outcome::Done);
    ASSERT_EQ(clearScreen(ctx), Outcome::Done);
    ASSERT_EQ(setForegroundColor({kWhite}, ctx), Outcome::Done);
    EXPECT_EQ(printTextString({{0, 0}, "Hello", {0, false, false}}, ctx), Outcome::Done);
    EXPECT_EQ(printTextString({{0, 100}, "Hello", {1, false, false}}, ctx), Outcome::Done);
    EXPECT_EQ(printCharacter({{20, 10}, "R", {1, true, true}}, ctx), Outcome::Done);
    // Some pixel of the large "H" is lit.
    int lit = 0;
    // The scan covers x 0 to 15 and the even rows 0 to 30, at most 256 reads, and ends at the
    // first lit pixel. The second string starts at y 100 and the character at x 20, both outside
    // this box, so they cannot stand in for the first string's letter.
    for (std::int32_t y = 0; y < 32 && lit == 0; y += 2)
        for (std::int32_t x = 0; x < 16 && lit == 0; ++x)
            lit += readBack(emu, {x, y}) != kBlack ? 1 : 0;
    EXPECT_GT(lit, 0);
}

TEST(DisplayCommandsE2E, theIdentityTextReachesTheViewerBeforeTheVerdict)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    EXPECT_EQ(getDeviceInfo({false}, emu.ctx()), Outcome::Done);
    // The viewer text is the only event; the verdict is kept in the status, which is checked
    // separately.
    ASSERT_EQ(emu.op().events.size(), 1u);
    EXPECT_EQ(emu.op().events[0].rfind("viewer[Device Info:]: ", 0), 0u) << emu.op().events[0];
    EXPECT_NE(emu.op().events[0].find("320 x 240"), std::string::npos);
    EXPECT_EQ(emu.op().status(), "Get Info: 126,71 : 4 bytes written\r\n> Command Acknowledged");
}

#ifdef TAVREL_CLI
TEST(DisplayCommandsE2E, commandLinePrintsTheViewerAndRefusesAPointOffTheScreen)
{
    const ProgramResult info =
        runProgram(TAVREL_CLI, {"--port", "emulator", "device-info", "--repeat"});
    EXPECT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_EQ(info.out.rfind("[viewer Device Info:]\n", 0), 0u) << info.out;
    EXPECT_NE(
        info.out.find("[end viewer]\nGet Info: 126,71 : 4 bytes written\n> Command Acknowledged\n"),
        std::string::npos)
        << info.out;

    // Columns run from 0 to 319, so 320 is the first one off the screen. Matching the whole output
    // also shows that no line about bytes written was printed.
    const ProgramResult refused =
        runProgram(TAVREL_CLI, {"--port", "emulator", "set-pixel", "320", "0"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.out, "[Set Pixel Error] Pixel out of bounds!\nSet pixel bounds error.\n");

    const ProgramResult read =
        runProgram(TAVREL_CLI, {"--port", "emulator", "--script", "-"},
                   "set-foreground 255 0 0\ndraw-circle 50 50 5 --solid\nread-pixel 50 50\n");
    EXPECT_EQ(read.exitStatus, 0) << read.err;
    // The point goes out as 50,0,50,0, low byte first, after three command bytes, which makes 7.
    // Full red comes back as exactly 255, so the text can be matched without a tolerance.
    EXPECT_NE(read.out.find("Read Pixel: 126,71,82,50,0,50,0,: 7 bytes written\n"
                            "> Foreground color set to 24-bit color response: 6, 255, 0, 0\n"),
              std::string::npos)
        << read.out;
}
#endif

} // namespace
} // namespace tavrel::test
