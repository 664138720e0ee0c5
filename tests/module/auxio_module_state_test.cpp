// What the emulator's window shows after the console's auxiliary I/O
// commands: the backlight level, the last tone, the pins, and ADC values set in
// the window. The headless emulator's screenshot holds the screen memory only,
// so the module library is driven here in-process, on a virtual clock.

#include "FakePort.h"
#include "Module.h"
#include "RecordingOperator.h"
#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/PlayTone.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/auxio/SetDac.h"
#include "commands/auxio/SetPinStatus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tavrel::test {
namespace {

// A card folder of its own, gone with the test (the module needs one).
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder()
    {
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("tavrel-auxio-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The console's procedures talking to the module: each packet written is fed
// to it, and its answers arrive on the line a little later.
struct ModuleLine {
    ScratchFolder folder;
    module::Module module{module::ModuleConfig{folder.path.string(), false}};
    VirtualClock clock;
    FakePort port{clock};
    RecordingOperator op;
    CommandContext ctx{port, clock, op};

    ModuleLine()
    {
        port.respond([this](FakePort& p, const Bytes& bytes) {
            Bytes answers;
            module.setSink([&answers](const std::uint8_t* d, std::size_t n) {
                answers.insert(answers.end(), d, d + n);
            });
            module.feed(bytes.data(), bytes.size(), clock.nowMs());
            p.feed(answers, 2);
        });
    }
};

const std::string kAcked = "\r\n> Command Acknowledged";

TEST(AuxioModuleState, setDacOnChannelZeroSetsTheBacklight)
{
    ModuleLine line;
    ASSERT_EQ(line.module.dac(0), 255); // the backlight starts fully on
    ASSERT_EQ(setDac(DacParams{0, "64"}, line.ctx), Outcome::Done);
    EXPECT_EQ(line.module.dac(0), 64);
    EXPECT_EQ(line.module.dac(1), 0);
    ASSERT_EQ(setDac(DacParams{1, "200"}, line.ctx), Outcome::Done);
    EXPECT_EQ(line.module.dac(0), 64);
    EXPECT_EQ(line.module.dac(1), 200);
    ASSERT_EQ(setDac(DacParams{0, "abc"}, line.ctx), Outcome::Done);
    EXPECT_EQ(line.module.dac(0), 0); // no digits: 0, the backlight off
}

TEST(AuxioModuleState, playToneReachesTheModuleAsTyped)
{
    ModuleLine line;
    ASSERT_EQ(playTone(ToneParams{"1000", "250", "8"}, line.ctx), Outcome::Done);
    const module::Module::Tone tone = line.module.lastTone();
    EXPECT_TRUE(tone.any);
    EXPECT_EQ(tone.frequency, 1000);
    EXPECT_EQ(tone.duration, 250);
    EXPECT_EQ(tone.attenuation, 8);
}

TEST(AuxioModuleState, readAdcShowsTheValueSetInTheWindow)
{
    ModuleLine line;
    line.module.setAdc(1, 1023);
    line.module.setAdc(0, 300);
    ASSERT_EQ(readAdc(AdcParams{1}, line.ctx), Outcome::Done);
    ASSERT_EQ(readAdc(AdcParams{0}, line.ctx), Outcome::Done);
    EXPECT_EQ(line.op.events,
              (std::vector<std::string>{"message: Current value for ADC channel #1 is 1023",
                                        "message: Current value for ADC channel #0 is 300"}));
    EXPECT_EQ(line.op.status(), "Read ADC: 126,65,65,0,: 4 bytes written" + kAcked);
}

TEST(AuxioModuleState, pinsFollowSetPinStatusAndInputsFollowTheWindow)
{
    ModuleLine line;
    ASSERT_EQ(setPinStatus(PinParams{21, 1, 1}, line.ctx), Outcome::Done);
    EXPECT_EQ(line.module.pinDirections(), 0x20);
    EXPECT_EQ(line.module.pinLevels(), 0x20);
    line.module.setInputLevel(16, true); // toggled in the window
    ASSERT_EQ(getPinStatus(line.ctx), Outcome::Done);
    EXPECT_EQ(line.op.events,
              std::vector<std::string>{"message: Current status of Pins 23..16 is: 00100001"});
}

} // namespace
} // namespace tavrel::test
