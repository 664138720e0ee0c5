// tavrel-emulator's options and its idle time, without starting it.

#include "EmulatorOptions.h"
#include "IdleWatch.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

using namespace tavrel::emulator;

// Drops the error text, so a test that checks the message calls EmulatorOptions::parse itself. An
// empty optional means the arguments were refused.
std::optional<EmulatorOptions> parse(std::vector<std::string> args)
{
    std::string error;
    return EmulatorOptions::parse(args, error);
}

TEST(EmulatorOptions, theIdleTimeIsTenMinutesHeadlessNeverWithAWindowOrAsGiven)
{
    struct Case {
        std::vector<std::string> args;
        long seconds;
    };
    // Headless alone gives 600 seconds and a window gives 0. An explicit --idle-exit wins over
    // both: 0 turns the headless default off, and 5 applies even without --headless.
    for (const Case& c : {Case{{"--local", "/s", "--headless"}, 600}, Case{{"--local", "/s"}, 0},
                          Case{{"--local", "/s", "--headless", "--idle-exit", "0"}, 0},
                          Case{{"--pty", "--idle-exit", "5"}, 5}}) {
        const auto options = parse(c.args);
        // ASSERT rather than EXPECT, because the next line dereferences the optional. The last
        // argument is enough to tell the rows apart in a failure.
        ASSERT_TRUE(options) << c.args.back();
        EXPECT_EQ(options->idleExitSeconds(), c.seconds) << c.args.back();
    }
}

TEST(EmulatorOptions, oneLineAndOneCardMustBeChosen)
{
    // The rows fall into four groups: two lines at once, a line option with its value missing or
    // empty, two cards at once, and an idle time that is negative or not a number.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--local", "/s", "--pty"},
                                               {"--local", "/s", "--tcp", "0"},
                                               {"--com", "COM6", "--pty"},
                                               {"--com", "COM6", "--local-tcp", "/f"},
                                               {"--com", ""},
                                               {"--local"},
                                               {"--local", ""},
                                               {"--local", "/s", "--sd", "/card", "--new-card"},
                                               {"--pty", "--idle-exit", "-1"},
                                               {"--pty", "--idle-exit", "ten"}})
        EXPECT_FALSE(parse(args)) << args.back();
}

TEST(EmulatorOptions, aComPortIsALineOfItsOwnAtTheRateGiven)
{
    const auto com = parse({"--com", "COM6", "--baud", "9600"});
    ASSERT_TRUE(com);
    EXPECT_EQ(com->com, "COM6");
    EXPECT_EQ(com->baud, 9600);
    // Unescaped, this is the device path form \\.\COM12, which Windows needs for ports above COM9.
    // It must come through unchanged, without being cut down to the bare port name.
    EXPECT_EQ(parse({"--com", "\\\\.\\COM12"})->com, "\\\\.\\COM12");
}

TEST(EmulatorOptions, aRateImpliesPacingAtTheLineRate)
{
    // lineRate is set by either option: --baud brings it along, and --line-rate sets it with no
    // rate given. With neither it stays off.
    EXPECT_TRUE(parse({"--pty", "--baud", "9600"})->lineRate);
    EXPECT_TRUE(parse({"--local", "/s", "--line-rate"})->lineRate);
    EXPECT_FALSE(parse({"--local", "/s"})->lineRate);
}

TEST(EmulatorOptions, theBesideOptionTakesTheConsoleRectangle)
{
    std::string error;
    const auto ok = EmulatorOptions::parse({"--local", "/tmp/x", "--beside", "5,6,700,500"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->beside, (ScreenRect{5, 6, 700, 500}));
    // Leaving --beside out is no error: the parse succeeds and only the inner optional is empty.
    // Two numbers instead of four refuse the whole command line.
    EXPECT_FALSE(EmulatorOptions::parse({"--local", "/tmp/x"}, error)->beside);
    EXPECT_FALSE(EmulatorOptions::parse({"--local", "/tmp/x", "--beside", "5,6"}, error));
    EXPECT_NE(error.find("--beside"), std::string::npos) << error;
}

TEST(IdleWatch, endsOnlyAfterTheWholeIdleTimeSinceTheLastUse)
{
    // The first number is the idle span and the second the starting time, both in milliseconds.
    // The end is inclusive: 1000 + 600,000 = 601,000 has expired and 600,999 has not. A use at
    // 500,000 moves the end to 1,100,000, even though expired() has already answered true once.
    IdleWatch idle(600'000, 1000);
    EXPECT_FALSE(idle.expired(600'999));
    EXPECT_TRUE(idle.expired(601'000));
    idle.used(500'000);
    EXPECT_FALSE(idle.expired(1'099'999));
    EXPECT_TRUE(idle.expired(1'100'000));

    // A span of zero never expires, which is what idleExitSeconds() of 0 relies on. The LL keeps
    // the year of 31,536,000,000 ms from overflowing a 32-bit int.
    IdleWatch never(0, 0);
    EXPECT_FALSE(never.expired(365LL * 24 * 3600 * 1000));
}

TEST(EmulatorOptions, movingChannelsAndTogglingPins)
{
    using Shape = tavrel::module::AdcWave::Shape;
    // Repeated options add up in the order given. Times carry a unit and become milliseconds, so
    // 1.5s is 1500, and a pin may be written with or without its P.
    const auto ok = parse({"--pty", "--adc-wave", "1:sine:300:2s", "--adc-wave", "0:noise:0:10ms",
                           "--pin-toggle", "P17:500ms", "--pin-toggle", "23:1.5s"});
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->adcWaves.size(), 2u);
    EXPECT_EQ(ok->adcWaves[0].channel, 1);
    EXPECT_EQ(ok->adcWaves[0].wave.shape, Shape::Sine);
    EXPECT_EQ(ok->adcWaves[0].wave.amplitude, 300);
    EXPECT_EQ(ok->adcWaves[0].wave.periodMs, 2000);
    EXPECT_EQ(ok->adcWaves[1].wave.shape, Shape::Noise);
    EXPECT_EQ(ok->adcWaves[1].wave.periodMs, 10);
    ASSERT_EQ(ok->pinToggles.size(), 2u);
    EXPECT_EQ(ok->pinToggles[0].pin, 17);
    EXPECT_EQ(ok->pinToggles[0].periodMs, 500);
    EXPECT_EQ(ok->pinToggles[1].pin, 23);
    EXPECT_EQ(ok->pinToggles[1].periodMs, 1500);

    // Each row departs from channel:shape:amplitude:period in one place: channel 4, an unknown
    // shape, amplitude 1024 or -5, a period without a unit, a field too few or too many, or no
    // text at all.
    for (const char* bad : {"4:sine:300:2s", "1:square:300:2s", "1:sine:1024:2s", "1:sine:300:0",
                            "1:sine:300:2", "1:sine:-5:2s", "1:sine:300", "1:sine:300:2s:x", ""}) {
        std::string error;
        EXPECT_FALSE(EmulatorOptions::parse({"--pty", "--adc-wave", bad}, error)) << bad;
        EXPECT_NE(error.find("--adc-wave"), std::string::npos) << bad;
    }
    // Pins 15 and 24 are refused for their numbers. The rows with 16 fail for their form: no
    // period, a zero without a unit, an extra field or a wrong letter.
    for (const char* bad : {"15:1s", "24:1s", "P16", "16:0", "16:1s:2", "Q16:1s"})
        EXPECT_FALSE(parse({"--pty", "--pin-toggle", bad})) << bad;
}

} // namespace
} // namespace tavrel::test
