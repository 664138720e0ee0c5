// Tone, ADC, DAC and pin commands against the module emulator over a real
// pseudo-terminal, from the console's procedures and from tavrel-cli.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/PlayTone.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/auxio/SetDac.h"
#include "commands/auxio/SetPinStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel::test {
namespace {

// The operator's status has CR LF before the verdict, while the command line program prints a
// plain newline there.
const std::string kAcked = "\r\n> Command Acknowledged";

// The levels box of Get Pin Status, as the operator reads it.
std::string readPins(EmulatorProcess& emu)
{
    // Events pile up across commands. Clearing them first means that a single event afterwards is
    // this call's own; with none or several, the fallback text makes the caller's comparison fail
    // without indexing a missing element.
    emu.op().events.clear();
    EXPECT_EQ(getPinStatus(emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), "Get Pin State: 126,65,71,: 3 bytes written" + kAcked);
    return emu.op().events.size() == 1 ? emu.op().events[0] : "(no single message)";
}

// Walks one emulator through a series of pin changes. The steps build on each other, because each
// expected pattern includes the pins set earlier.
TEST(AuxioE2E, pinsSetAsOutputsReadBackAtTheirLevels)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    // The leftmost digit is pin 23 and the rightmost pin 16, so pin p stands at index 23 - p. Pin
    // 20 is at index 3, which gives 00010000.
    const std::string prefix = "message: Current status of Pins 23..16 is: ";
    EXPECT_EQ(readPins(emu), prefix + "00000000");

    // The parameters go out in the order pin, direction, state, with 1 for output and 1 for high:
    // 20,1,1 in the packet.
    ASSERT_EQ(setPinStatus(PinParams{20, 1, 1}, emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), "Set Pin State: 126,65,83,20,1,1,: 6 bytes written" + kAcked);
    EXPECT_EQ(readPins(emu), prefix + "00010000");

    ASSERT_EQ(setPinStatus(PinParams{23, 1, 1}, emu.ctx()), Outcome::Done);
    ASSERT_EQ(setPinStatus(PinParams{16, 1, 1}, emu.ctx()), Outcome::Done);
    // Pin 20 is still high from the first step, so indexes 0, 3 and 7 are set.
    EXPECT_EQ(readPins(emu), prefix + "10010001");

    // An input reads what drives it from outside (nothing), whatever state was sent.
    ASSERT_EQ(setPinStatus(PinParams{20, 0, 1}, emu.ctx()), Outcome::Done);
    // Pin 23 stays an output but goes low. With pin 20 now an input, only pin 16 is left high.
    ASSERT_EQ(setPinStatus(PinParams{23, 1, 0}, emu.ctx()), Outcome::Done);
    EXPECT_EQ(readPins(emu), prefix + "00000001");
}

TEST(AuxioE2E, readAdcShowsEachChannelsRestingValueThenTheVerdict)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    // The emulator starts with the spare channel at 0 and the accelerometer at
    // rest: 512 on X and Y, 768 (1 g) on Z.
    const int resting[] = {0, 512, 512, 768};
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(channel);
        // The comparison below is with the whole list, so a message left from the previous channel
        // would fail it.
        emu.op().events.clear();
        EXPECT_EQ(readAdc(AdcParams{channel}, emu.ctx()), Outcome::Done);
        EXPECT_EQ(emu.op().events,
                  std::vector<std::string>{"message: Current value for ADC channel #" +
                                           std::to_string(channel) + " is " +
                                           std::to_string(resting[channel])});
        EXPECT_EQ(emu.op().status(),
                  "Read ADC: 126,65,65," + std::to_string(channel) + ",: 4 bytes written" + kAcked);
    }
}

TEST(AuxioE2E, dacAndToneAreAcknowledgedAndLeaveTheLineInStep)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    // The value is sent low byte first after the channel: 128 becomes 128,0, and 300 below becomes
    // 44,1, since 44 + 1 * 256 = 300.
    EXPECT_EQ(setDac(DacParams{0, "128"}, emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), "Set DAC Channel: 126,65,68,0,128,0,: 6 bytes written" + kAcked);
    EXPECT_EQ(setDac(DacParams{1, "300"}, emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), "Set DAC Channel: 126,65,68,1,44,1,: 6 bytes written" + kAcked);
    // The default tone is 440, 500 and 3. The first two are split low byte first: 184 + 256 = 440
    // and 244 + 256 = 500. The last is a single byte, so the packet has 3 + 2 + 2 + 1 = 8 bytes.
    EXPECT_EQ(playTone(ToneParams{}, emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), "PlayTone: 126,65,84,184,1,244,1,3,: 8 bytes written" + kAcked);
    // Nothing extra was answered: the next command's answer is its own.
    EXPECT_EQ(readPins(emu), "message: Current status of Pins 23..16 is: 00000000");
}

TEST(AuxioE2E, cliWordsRunTheSameCommands)
{
    // The terminal admits one holder at a time, so the fixture must not open it when tavrel-cli is
    // to use it.
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    const ProgramResult r = runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "--script", "-"},
                                       "set-pin P17 out high\n"
                                       "set-pin 22 out high\n"
                                       "get-pins\n"
                                       "adc 3\n"
                                       "dac 0 200\n"
                                       "tone\n"
                                       "tone 1000 250 0\n");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    // Messages come before the log line of the command that caused them. Pins 22 and 17 are at
    // indexes 1 and 6, hence 01000010. The bare tone sends the same packet as the default
    // parameters above, and 1000 is split into 232 + 3 * 256.
    EXPECT_EQ(r.out,
              "Set Pin State: 126,65,83,17,1,1,: 6 bytes written\n> Command Acknowledged\n"
              "Set Pin State: 126,65,83,22,1,1,: 6 bytes written\n> Command Acknowledged\n"
              "[message] Current status of Pins 23..16 is: 01000010\n"
              "Get Pin State: 126,65,71,: 3 bytes written\n> Command Acknowledged\n"
              "[message] Current value for ADC channel #3 is 768\n"
              "Read ADC: 126,65,65,3,: 4 bytes written\n> Command Acknowledged\n"
              "Set DAC Channel: 126,65,68,0,200,0,: 6 bytes written\n> Command Acknowledged\n"
              "PlayTone: 126,65,84,184,1,244,1,3,: 8 bytes written\n> Command Acknowledged\n"
              "PlayTone: 126,65,84,232,3,250,0,0,: 8 bytes written\n> Command Acknowledged\n");
}

// Each case breaks one rule of one command, and the exact error text is compared, so a change of
// wording in the program has to be made here too.
TEST(AuxioE2E, cliRefusesWhatTheWindowCannotSend)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    const struct {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"set-pin", "24", "out", "high"},
         "tavrel-cli: set-pin PIN must be 16 to 23 or P16 to P23\n"},
        {{"set-pin", "P16", "output", "high"}, "tavrel-cli: set-pin direction must be in or out\n"},
        {{"set-pin", "P16", "out", "on"}, "tavrel-cli: set-pin state must be low or high\n"},
        {{"adc", "4"}, "tavrel-cli: adc CHANNEL must be 0 to 3\n"},
        {{"dac", "2", "10"}, "tavrel-cli: dac CHANNEL must be 0 or 1\n"},
        {{"dac", "0"}, "tavrel-cli: dac takes CHANNEL VALUE\n"},
        {{"tone", "440"}, "tavrel-cli: tone takes FREQUENCY DURATION ATTENUATION, or nothing\n"},
        {{"get-pins", "now"}, "tavrel-cli: get-pins takes no arguments\n"},
    };
    for (const auto& c : cases) {
        // The port is a working one, so the words after it are the only reason left for a refusal.
        std::vector<std::string> args{"--port", emu.ptyPath()};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ProgramResult r = runProgram(TAVREL_CLI, args);
        EXPECT_EQ(r.exitStatus, 2) << c.words[0];
        // A command that is sent logs its bytes on standard output, so empty output shows that the
        // refusal came before any log line.
        EXPECT_EQ(r.out, "") << c.words[0];
        EXPECT_EQ(r.err, c.error) << c.words[0];
    }
}

} // namespace
} // namespace tavrel::test
