// The monitor against tavrel-emulator over a real pseudo-terminal: moving
// channels and toggling pins followed, failed reads left as gaps, a stop and
// a closed line mid-run, and tavrel-cli's monitor command and its record.
#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "monitor/MonitorCsv.h"
#include "monitor/MonitorSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace tavrel::test {

namespace {

// Runs one sampler to its end and returns the samples it delivered. A zero in the limit sets no
// bound: {0, 800} ends by time, {3, 0} by count, and {} only by the stop or a closed line. The
// default stop never fires, so the limit or the line must end such a run.
std::vector<MonitorSample> runFor(
    EmulatorProcess& emu, const MonitorChoice& choice, const MonitorLimit& limit,
    MonitorEnd expected, const std::function<bool()>& stop = [] { return false; })
{
    MonitorSampler sampler(emu.ctx(), choice);
    std::vector<MonitorSample> samples;
    // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_EQ(sampler.run(limit, stop, [&](const MonitorSample& s) { samples.push_back(s); }),
              expected);
    EXPECT_EQ(sampler.samples(), samples.size()) << "the sample the line closed in is not counted";
    return samples;
}

MonitorChoice choose(std::vector<int> channels, bool pins)
{
    MonitorChoice c;
    c.channels = std::move(channels);
    c.pins = pins;
    return c;
}

} // namespace

TEST(MonitorE2E, theValuesFollowTheEmulatorsWaves)
{
    // Channel 1 swings 300 either side of 512 and channel 2 at most 100, which gives the bounds
    // 212..812 and 412..612 checked below. Channel 0 gets no wave.
    EmulatorProcess emu(
        EmulatorProcess::Options().args({"--adc-wave", "1:sine:300:400ms", "--adc-wave",
                                         "2:noise:100:20ms", "--pin-toggle", "18:50ms"}));
    ASSERT_TRUE(emu.ready()) << emu.error();
    const auto samples = runFor(emu, choose({0, 1, 2}, true), {0, 800}, MonitorEnd::Done);
    ASSERT_GT(samples.size(), 50u);
    // Each starts at the far end of the range, so the first sample replaces both.
    int low = 1023;
    int high = 0;
    std::set<int> noise;
    std::set<int> pins;
    for (const MonitorSample& s : samples) {
        // Checked first, because the lines below dereference these optionals.
        ASSERT_TRUE(s.adc[0] && s.adc[1] && s.adc[2] && s.pins);
        EXPECT_EQ(*s.adc[0], 0) << "the spare channel stays at its fixed value";
        EXPECT_GE(*s.adc[1], 212);
        EXPECT_LE(*s.adc[1], 812);
        low = std::min(low, *s.adc[1]);
        high = std::max(high, *s.adc[1]);
        EXPECT_GE(*s.adc[2], 412);
        EXPECT_LE(*s.adc[2], 612);
        noise.insert(*s.adc[2]);
        pins.insert(*s.pins);
    }
    // Two whole periods of the sine: both ends of its swing were seen.
    EXPECT_LT(low, 262);
    // Both limits lie 50 inside the extremes, 212 and 812, since a sample need not fall exactly on
    // a peak.
    EXPECT_GT(high, 762);
    EXPECT_GT(noise.size(), 10u);
    // Bit 0 stands for P16, so P18 is bit 2, or 0x04. Comparing the whole set also demands that
    // both states were seen.
    EXPECT_EQ(pins, (std::set<int>{0x00, 0x04})) << "P18 toggles, the others stay low";
}

TEST(MonitorE2E, garbledAnswersAreGapsAndCounted)
{
    EmulatorProcess emu(EmulatorProcess::Options().fault("garbage"));
    ASSERT_TRUE(emu.ready()) << emu.error();
    // The sampler is kept here instead of using runFor, as its count of failed reads is needed
    // after the run.
    MonitorSampler sampler(emu.ctx(), choose({1, 3}, true));
    std::vector<MonitorSample> samples;
    sampler.run(
        {5, 0}, [] { return false; }, [&](const MonitorSample& s) { samples.push_back(s); });
    // A sample whose reads all failed still counts towards the limit of five.
    ASSERT_EQ(samples.size(), 5u);
    for (const MonitorSample& s : samples)
        EXPECT_FALSE(s.adc[1] || s.adc[3] || s.pins);
    // Two channels and the pins make three reads a sample, and five samples make 15.
    EXPECT_EQ(sampler.failedReads(), 15u);
}

TEST(MonitorE2E, aStopOrAClosedLineMidRunEndsItCleanly)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    std::size_t seen = 0;
    // The stop is asked once before each sample. It answers no to calls 1 to 20 and yes to call
    // 21, which leaves exactly 20 samples.
    const auto stopped =
        runFor(emu, choose({3}, false), {}, MonitorEnd::Stopped, [&seen] { return ++seen > 20; });
    EXPECT_EQ(stopped.size(), 20u);
    // The line is fit for the next command at once.
    EXPECT_EQ(runFor(emu, choose({3}, false), {3, 0}, MonitorEnd::Done).size(), 3u);

    // The emulator hangs up after 40 bytes: ten whole requests of four.
    EmulatorProcess cut(EmulatorProcess::Options().fault("hangup-after=40"));
    ASSERT_TRUE(cut.ready()) << cut.error();
    const auto before = runFor(cut, choose({0}, false), {}, MonitorEnd::LineClosed);
    // Each sample takes one request here, so 40 bytes allow ten at most; the one cut short by the
    // hangup is not delivered.
    EXPECT_LE(before.size(), 10u);
    for (const MonitorSample& s : before)
        EXPECT_TRUE(s.adc[0].has_value());
}

TEST(MonitorE2E, theCommandLineWritesTheRecord)
{
    EmulatorProcess emu(
        EmulatorProcess::Options().withoutPort().args({"--adc-wave", "3:sine:100:1s"}));
    ASSERT_TRUE(emu.ready()) << emu.error();
    // The channels are asked for as 3,0 but the columns come in rising order, as the header below
    // shows.
    const ProgramResult r = runProgram(
        TAVREL_CLI, {"--port", emu.ptyPath(), "monitor", "--adc", "3,0", "--pins", "--count", "4"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // The summary goes to standard error, which leaves standard output as pure CSV.
    EXPECT_EQ(r.err, "Monitor: 4 samples, 0 failed reads.\n");
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "time,seconds,adc0,adc3,p16,p17,p18,p19,p20,p21,p22,p23");
    // UTC time with milliseconds, elapsed seconds, channel 0 fixed at 0, channel 3 at any value,
    // then eight low pins.
    const std::regex row(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z,\d+\.\d{3},0,\d+(,0){8})");
    int rows = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, row)) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 4);

    // The channel number is what is wrong here, not the line: 5 is refused with status 2.
    const ProgramResult garbled =
        runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "monitor", "--adc", "5", "--count", "1"});
    EXPECT_EQ(garbled.exitStatus, 2);
    EXPECT_NE(garbled.err.find("--adc takes channels 0 to 3"), std::string::npos) << garbled.err;
}

TEST(MonitorE2E, aFailedReadIsAnEmptyFieldAndExitsWithThree)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort().fault("garbage"));
    ASSERT_TRUE(emu.ready()) << emu.error();
    const ProgramResult r =
        runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "monitor", "--adc", "2", "--count", "2"});
    // Status 3 marks a run that finished with failed reads, apart from the 2 of a refused
    // argument.
    EXPECT_EQ(r.exitStatus, 3) << r.err;
    // Each row ends right after its second comma: the time is kept and the field for channel 2 is
    // empty. The pattern must match the whole output, so a third row would fail.
    const std::regex gaps(R"(time,seconds,adc2\n([^,\n]+,\d+\.\d{3},\n){2})");
    EXPECT_TRUE(std::regex_match(r.out, gaps)) << r.out;
    EXPECT_EQ(r.err, "Monitor: 2 samples, 2 failed reads.\n");
}

} // namespace tavrel::test
