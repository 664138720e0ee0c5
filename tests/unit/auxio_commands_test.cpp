// Tone, DAC, pin and ADC commands: packets, log lines, answers and message
// boxes, against a scripted module on a virtual clock.
#include "CommandBench.h"
#include "FakePort.h"
#include "RecordingOperator.h"
#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/PlayTone.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/auxio/SetDac.h"
#include "commands/auxio/SetPinStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavrel::test {

namespace {

struct Bench : CommandBench {
    // The module answers `answer` to the first packet, 5 ms after it.
    void answerWith(const Bytes& answer)
    {
        port.respond([answer](FakePort& p, const Bytes&) {
            // An empty answer feeds nothing, so the command waits in vain; this is how the "No
            // response!" rows are made.
            if (!answer.empty())
                p.feed(answer, 5);
        });
    }
};

using Procedure = std::function<Outcome(CommandContext&)>;

// One row of the table: the command to run and the module's answer, then the packet, the whole
// status text, the boxes in order and the outcome they must lead to.
struct Case {
    const char* name;
    Procedure run;
    Bytes answer;
    Bytes packet;
    std::string status;
    std::vector<std::string> events;
    Outcome outcome;
};

// The verdict for a status byte of 6. In the tables below 15 gives "Command Error", no byte gives
// "No response!", and another value is shown as a signed byte: 200 - 256 = -56.
const std::string kAcked = "\r\n> Command Acknowledged";

// Binds the parameters now and runs later, because each case builds its own context. The lambda
// copies the pointers and not the text, so the strings must outlive it, as literals do.
Procedure tone(const char* f, const char* d, const char* a)
{
    return [=](CommandContext& ctx) { return playTone(ToneParams{f, d, a}, ctx); };
}
// The value stays text, so turning it into two bytes, low byte first, is left to the command under
// test: "300" must go out as 44, 1 (1 x 256 + 44).
Procedure dac(int channel, const char* value)
{
    return [=](CommandContext& ctx) { return setDac(DacParams{channel, value}, ctx); };
}
// The number is the pin's own, 16 to 23 in these tests, and is sent as it is: P20 goes out as byte
// 20. Direction 1 is out and 0 is in.
Procedure pin(int number, int direction, int state)
{
    return [=](CommandContext& ctx) {
        return setPinStatus(PinParams{number, direction, state}, ctx);
    };
}
Procedure adc(int channel)
{
    return [=](CommandContext& ctx) { return readAdc(AdcParams{channel}, ctx); };
}
Procedure getPins()
{
    return [](CommandContext& ctx) { return getPinStatus(ctx); };
}

} // namespace

// Every packet goes out after a stale byte has been discarded, in one write,
// with its label and compact byte list, and the answer read as each command reads it.
TEST(AuxioCommands, PacketsLogLinesAndAnswers)
{
    // Numbers travel low byte first and lose their high bits: 440 is 184, 1 (256 + 184); 70000 -
    // 65536 = 4464 is 112, 17 (17 x 256 + 112); 65536 becomes 0, 0; and -2 becomes 254, 255. Text
    // is read up to its first non-digit, so "12abc" is 12 and "abc" is 0. ADC answers use the same
    // order: 52, 18 is 18 x 256 + 52 = 4660. They put the data before the status byte, while the
    // pin answer puts the status byte first.
    const std::vector<Case> cases = {
        {"tone presets",
         tone("440", "500", "3"),
         {6},
         {126, 65, 84, 184, 1, 244, 1, 3},
         "PlayTone: 126,65,84,184,1,244,1,3,: 8 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"tone cut to 16 bits",
         tone("70000", "65536", "9"),
         {6},
         {126, 65, 84, 112, 17, 0, 0, 9},
         "PlayTone: 126,65,84,112,17,0,0,9,: 8 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"tone negative",
         tone("-1", "-2", "-1"),
         {6},
         {126, 65, 84, 255, 255, 254, 255, 255},
         "PlayTone: 126,65,84,255,255,254,255,255,: 8 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"tone texts",
         tone("abc", "12abc", " 7"),
         {6},
         {126, 65, 84, 0, 0, 12, 0, 7},
         "PlayTone: 126,65,84,0,0,12,0,7,: 8 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"tone attenuation cut to a byte",
         tone("440", "500", "300"),
         {15},
         {126, 65, 84, 184, 1, 244, 1, 44},
         "PlayTone: 126,65,84,184,1,244,1,44,: 8 bytes written\r\n> Command Error",
         {},
         Outcome::Failed},
        {"dac value 300",
         dac(0, "300"),
         {6},
         {126, 65, 68, 0, 44, 1},
         "Set DAC Channel: 126,65,68,0,44,1,: 6 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"dac spare, no digits",
         dac(1, "x"),
         {6},
         {126, 65, 68, 1, 0, 0},
         "Set DAC Channel: 126,65,68,1,0,0,: 6 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"dac 126 inside",
         dac(0, "126"),
         {200},
         {126, 65, 68, 0, 126, 0},
         "Set DAC Channel: 126,65,68,0,126,0,: 6 bytes written\r\n> Invalid Response(-56)",
         {},
         Outcome::Failed},
        {"pin P20 out high",
         pin(20, 1, 1),
         {6},
         {126, 65, 83, 20, 1, 1},
         "Set Pin State: 126,65,83,20,1,1,: 6 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"pin P16 in, high sent anyway",
         pin(16, 0, 1),
         {6},
         {126, 65, 83, 16, 0, 1},
         "Set Pin State: 126,65,83,16,0,1,: 6 bytes written" + kAcked,
         {},
         Outcome::Done},
        {"pin P23 out low",
         pin(23, 1, 0),
         {},
         {126, 65, 83, 23, 1, 0},
         "Set Pin State: 126,65,83,23,1,0,: 6 bytes written\r\n> No response!",
         {},
         Outcome::Failed},
        {"adc CH2",
         adc(2),
         {52, 18, 6},
         {126, 65, 65, 2},
         "Read ADC: 126,65,65,2,: 4 bytes written" + kAcked,
         {"message: Current value for ADC channel #2 is 4660"},
         Outcome::Done},
        {"adc full scale is unsigned",
         adc(3),
         {255, 255, 15},
         {126, 65, 65, 3},
         "Read ADC: 126,65,65,3,: 4 bytes written\r\n> Command Error",
         {"message: Current value for ADC channel #3 is 65535"},
         Outcome::Failed},
        {"get pins",
         getPins(),
         {6, 165},
         {126, 65, 71},
         "Get Pin State: 126,65,71,: 3 bytes written" + kAcked,
         {"message: Current status of Pins 23..16 is: 10100101"},
         Outcome::Done},
        {"get pins after an error byte",
         getPins(),
         {15, 1},
         {126, 65, 71},
         "Get Pin State: 126,65,71,: 3 bytes written\r\n> Command Error",
         {"message: Current status of Pins 23..16 is: 00000001"},
         Outcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        // The pause moves the virtual clock past this byte's arrival, so it is already waiting
        // when the command starts. Without a discard it would be read as the first byte of the
        // answer.
        b.port.feedAt(0, {21}); // left over from an earlier command
        b.clock.pause(50);
        b.answerWith(c.answer);
        EXPECT_EQ(c.run(b.ctx), c.outcome);
        // An ASSERT because the next check indexes the first write. A failure here ends the whole
        // test, so later rows do not run.
        ASSERT_EQ(b.port.writes().size(), 1u);
        EXPECT_EQ(b.port.writes()[0].bytes, c.packet);
        // Exactly one discard: another one after the packet could throw away part of the answer.
        EXPECT_EQ(b.port.discards(), 1);
        EXPECT_EQ(b.op.status(), c.status);
        EXPECT_EQ(b.op.events, c.events);
        // Nothing may stay unread, which shows that each command takes its full answer, data and
        // status byte alike.
        EXPECT_EQ(b.port.pending(), 0u);
    }
}

TEST(AuxioCommands, ShortWriteIsLoggedWithTheCountThePortTook)
{
    Bench b;
    // The port takes 5 of the 8 bytes. The log must still list the whole packet, with the count
    // that was really written, and the command must go on to read its answer.
    b.port.limitWrites(5);
    b.answerWith({6});
    playTone(ToneParams{}, b.ctx);
    // The default ToneParams stand for 440, 500 and 3, as the bytes and the log line show; only
    // the first five bytes reach the port.
    EXPECT_EQ(b.port.written(), (Bytes{126, 65, 84, 184, 1}));
    EXPECT_EQ(b.op.status(), "PlayTone: 126,65,84,184,1,244,1,3,: 5 bytes written" + kAcked);
}

// The value's box is open while the status byte still waits in the receive buffer.
TEST(ReadAdc, ReadsTheStatusByteOnlyAfterTheBoxIsClosed)
{
    Bench b;
    b.answerWith({0, 3, 6});
    // Starts at a value the check below cannot accept, so the test also fails if no box is ever
    // opened.
    std::size_t pendingWhileOpen = 99;
    std::string statusWhileOpen;
    // Runs inside message(), before the command gets control back, so it sees the port and the log
    // as they are while the box is open.
    b.op.onMessage = [&] {
        pendingWhileOpen = b.port.pending();
        statusWhileOpen = b.op.status();
    };
    EXPECT_EQ(readAdc(AdcParams{0}, b.ctx), Outcome::Done);
    // The one byte left is the 6; 0 and 3 have been read and make 3 x 256 + 0 = 768.
    EXPECT_EQ(pendingWhileOpen, 1u);
    // No verdict yet: it is added to this line only after the box returns.
    EXPECT_EQ(statusWhileOpen, "Read ADC: 126,65,65,0,: 4 bytes written");
    EXPECT_EQ(b.op.events,
              std::vector<std::string>{"message: Current value for ADC channel #0 is 768"});
    EXPECT_EQ(b.op.status(), "Read ADC: 126,65,65,0,: 4 bytes written" + kAcked);
}

TEST(ReadAdc, FewerThanTwoDataBytesAbortWithoutReadingTheStatusByte)
{
    const struct {
        const char* name;
        Bytes answer;
        int gapMs; // between the answer's bytes
    } cases[] = {
        {"one byte", {52}, 0},
        {"none", {}, 0},
        // the second byte comes after the read has given up on it: it stays unread
        {"second byte too late", {52, 18}, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        // Feeds the port directly because answerWith() sets no gap between bytes. Capturing the
        // row by reference is enough, since the table outlives the bench.
        b.port.respond([&c](FakePort& p, const Bytes&) {
            if (!c.answer.empty())
                p.feed(c.answer, 5, c.gapMs);
        });
        EXPECT_EQ(readAdc(AdcParams{1}, b.ctx), Outcome::Failed);
        EXPECT_EQ(b.op.events,
                  std::vector<std::string>{"message: Invalid data. Operation aborted."});
        // The log line ends at the byte count, with not even "No response!" after it, because the
        // status byte was never asked for.
        EXPECT_EQ(b.op.status(), "Read ADC: 126,65,65,1,: 4 bytes written");
        // the data read waits at most 500 + 100 x 2 ms; no status byte read follows
        EXPECT_LE(b.clock.nowMs(), 700);
    }
}

TEST(GetPinStatus, ShowsTheVerdictBeforeTheLevelsOrTheirAbsence)
{
    // The status byte comes first here, so the verdict and the data can fail apart: a lone 6 is
    // acknowledged in the log and still ends in the "Invalid data" box.
    const struct {
        const char* name;
        Bytes answer;
        std::string status;
        std::string message;
    } cases[] = {
        {"status and data",
         {6, 128},
         "Get Pin State: 126,65,71,: 3 bytes written" + kAcked,
         "message: Current status of Pins 23..16 is: 10000000"},
        {"status only",
         {6},
         "Get Pin State: 126,65,71,: 3 bytes written" + kAcked,
         "message: Invalid data. Operation aborted."},
        {"nothing",
         {},
         "Get Pin State: 126,65,71,: 3 bytes written\r\n> No response!",
         "message: Invalid data. Operation aborted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.answerWith(c.answer);
        std::string statusWhileOpen;
        // Compared below with the same text as the final status, which proves that the verdict was
        // logged before the box opened and that nothing was added afterwards.
        b.op.onMessage = [&] { statusWhileOpen = b.op.status(); };
        const Outcome outcome = getPinStatus(b.ctx);
        EXPECT_EQ(statusWhileOpen, c.status);
        EXPECT_EQ(b.op.status(), c.status);
        EXPECT_EQ(b.op.events, std::vector<std::string>{c.message});
        // Done needs both bytes. Only the first row has two; the row with a lone 6 must return
        // Failed although its log says acknowledged.
        EXPECT_EQ(outcome, c.answer.size() == 2 ? Outcome::Done : Outcome::Failed);
    }
}

TEST(GetPinStatus, DigitsRunFromP23DownToP16)
{
    // Bit 7 is P23 and is the leftmost digit, bit 0 is P16 and the rightmost. 165 = 128 + 32 + 4 +
    // 1 gives 10100101, and small values keep their leading zeros.
    const struct {
        std::uint8_t levels;
        const char* digits;
    } cases[] = {{0, "00000000"},   {1, "00000001"},    {128, "10000000"},
                 {165, "10100101"}, {0x0F, "00001111"}, {255, "11111111"}};
    // The level is printed as an int on failure, because a std::uint8_t would come out as a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(pinLevelDigits(c.levels), c.digits) << int(c.levels);
}

TEST(AuxioCommands, WithNoPortEveryCommandReportsAtOnce)
{
    // The packet is still logged in full with 0 bytes written. Only the ADC line lacks "No
    // response!", since that command stops at its missing data before it reads a status byte; the
    // pin query logs the verdict and then shows the box as well.
    const struct {
        const char* name;
        Procedure run;
        std::string status;
        std::vector<std::string> events;
    } cases[] = {
        {"tone",
         tone("440", "500", "3"),
         "PlayTone: 126,65,84,184,1,244,1,3,: 0 bytes written\r\n> No response!",
         {}},
        {"dac",
         dac(0, "0"),
         "Set DAC Channel: 126,65,68,0,0,0,: 0 bytes written\r\n> No response!",
         {}},
        {"pin",
         pin(16, 0, 0),
         "Set Pin State: 126,65,83,16,0,0,: 0 bytes written\r\n> No response!",
         {}},
        {"adc",
         adc(0),
         "Read ADC: 126,65,65,0,: 0 bytes written",
         {"message: Invalid data. Operation aborted."}},
        {"get pins",
         getPins(),
         "Get Pin State: 126,65,71,: 0 bytes written\r\n> No response!",
         {"message: Invalid data. Operation aborted."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The context is put together by hand because the bench comes with a fake port, and this
        // test needs NoPort in its place.
        VirtualClock clock;
        NoPort none;
        RecordingOperator op;
        CommandContext ctx{none, clock, op};
        EXPECT_EQ(c.run(ctx), Outcome::Failed);
        EXPECT_EQ(op.status(), c.status);
        EXPECT_EQ(op.events, c.events);
        // Time is virtual, so this bounds the waiting the commands ask for and not how fast the
        // test runs: a read that waited out its timeout would go past it.
        EXPECT_LE(clock.nowMs(), 10); // only the fixed pause before a status byte
    }
}

} // namespace tavrel::test
