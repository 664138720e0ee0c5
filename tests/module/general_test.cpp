/*
 * Covers the commands that report on the module or work its side functions: reading a pixel,
 * device information, tone, analog channels and pins. Each test sends raw packets to its own
 * ModuleHarness, then checks the answer bytes or asks h.module directly. The place of the 6
 * differs: pixel and pin reads put it before their data, ADC and device information after it. A
 * refusal is a lone 15 without data.
 */
#include "ModuleHarness.h"

#include <gmock/gmock.h>

namespace tavrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const Bytes kAck = {6};
const Bytes kNak = {15};

// The screen keeps 5, 6 and 5 bits a colour, so green 128 is stored as 128 / 4 = 32 and widened to
// 32 x 4 + 32 / 16 = 130.
TEST(General, ReadPixelAnswersSixAndTheColourWidenedToEightBits)
{
    ModuleHarness h;
    h.send({126, 71, 70, 255, 128, 0});
    h.send({126, 68, 83, 10, 0, 20, 0});
    EXPECT_THAT(h.send({126, 71, 82, 10, 0, 20, 0}), ElementsAre(6, 255, 130, 0));
    EXPECT_THAT(h.send({126, 71, 82, 11, 0, 20, 0}), ElementsAre(6, 0, 0, 0));
    EXPECT_THAT(h.send({126, 71, 82, 64, 1, 0, 0}), ElementsAre(15)); // x 320
}

TEST(General, DeviceInfoIsTextLinesThenZeroThenSix)
{
    ModuleHarness h;
    const Bytes answer = h.send({126, 71, 73, 0});
    // The checks below index the last two bytes and cut them off, which needs an answer at least
    // that long.
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[answer.size() - 2], 0);
    EXPECT_EQ(answer.back(), 6);
    const std::string textPart(answer.begin(), answer.end() - 2);
    EXPECT_THAT(textPart, HasSubstr("Corvane System Module\r\n"));
    EXPECT_THAT(textPart, HasSubstr("emulator"));
    EXPECT_THAT(textPart, HasSubstr("320 x 240"));
    EXPECT_THAT(textPart, HasSubstr("SD card"));
    EXPECT_EQ(textPart.find('\0'), std::string::npos);
    EXPECT_EQ(h.litCount(), 0);
}

TEST(General, DeviceInfoWithTheRepeatFlagPrintsItOnTheScreen)
{
    ModuleHarness h;
    h.send({126, 71, 73, 1});
    EXPECT_GT(h.litCount(), 100);
}

TEST(Auxiliary, ToneIsKeptAsLastTone)
{
    ModuleHarness h;
    EXPECT_FALSE(h.module.lastTone().any);
    // Numbers come low byte first: 184 + 256 = 440 and 244 + 256 = 500.
    EXPECT_EQ(h.send({126, 65, 84, 184, 1, 244, 1, 3}), kAck);
    const Module::Tone t = h.module.lastTone();
    EXPECT_TRUE(t.any);
    EXPECT_EQ(t.frequency, 440);
    EXPECT_EQ(t.duration, 500);
    EXPECT_EQ(t.attenuation, 3);
}

TEST(Auxiliary, AdcAnswersTheValueLowByteFirstThenSix)
{
    ModuleHarness h;
    // 4660 is 18 x 256 + 52. A value set directly is returned as it is, even above the 1023 at
    // which a wave is clipped.
    h.module.setAdc(2, 4660);
    EXPECT_THAT(h.send({126, 65, 65, 2}), ElementsAre(52, 18, 6));
    EXPECT_EQ(h.module.adc(2), 4660);
    EXPECT_THAT(h.send({126, 65, 65, 4}), ElementsAre(15));
}

TEST(Auxiliary, DacSetsTheChannelAndTheBacklightStartsFull)
{
    ModuleHarness h;
    EXPECT_EQ(h.module.dac(0), 255);
    EXPECT_EQ(h.send({126, 65, 68, 0, 100, 0}), kAck);
    EXPECT_EQ(h.module.dac(0), 100);
    EXPECT_EQ(h.send({126, 65, 68, 1, 44, 1}), kAck); // 300 is beyond 8 bits
    EXPECT_EQ(h.module.dac(1), 255);
    EXPECT_EQ(h.send({126, 65, 68, 2, 1, 0}), kNak);
}

// Pin n is bit n - 16 of both masks, so P20 is 0x10 and P16 is 0x01. After the pin number the
// packet gives the direction, 1 for output, and then the state.
TEST(Auxiliary, PinsKeepTheirLevelsAndDirections)
{
    ModuleHarness h;
    EXPECT_EQ(h.send({126, 65, 83, 20, 1, 1}), kAck); // P20 output high
    EXPECT_EQ(h.send({126, 65, 83, 16, 0, 1}), kAck); // P16 input: the state does not drive it
    EXPECT_EQ(h.module.pinDirections(), 0x10);
    EXPECT_EQ(h.module.pinLevels(), 0x10);
    h.module.setInputLevel(16, true);
    h.module.setInputLevel(20, false); // an output is not moved from outside
    // Pin 24 does not exist and must not disturb the mask read below.
    h.module.setInputLevel(24, true);
    h.send({126, 71, 69});
    EXPECT_THAT(h.send({126, 65, 71}), ElementsAre(6, 0x11));
    EXPECT_EQ(h.send({126, 65, 83, 20, 0, 0}), kAck); // back to input, which reads low
    EXPECT_THAT(h.send({126, 65, 71}), ElementsAre(6, 0x01));
}

TEST(Auxiliary, PinNumbersOutsideSixteenToTwentyThreeAreRefused)
{
    ModuleHarness h;
    EXPECT_EQ(h.send({126, 65, 83, 15, 1, 1}), kNak);
    EXPECT_EQ(h.send({126, 65, 83, 24, 1, 1}), kNak);
    EXPECT_EQ(h.module.pinDirections(), 0);
}

} // namespace
} // namespace tavrel::test
