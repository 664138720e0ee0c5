// The card's file, display and program commands: their packets, log lines,
// refusals and replies, against the fake port on a virtual clock.

#include "commands/sd/SdDisplayCommands.h"
#include "commands/sd/SdFileCommands.h"

#include "FakePort.h"
#include "RecordingOperator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavrel::test {
namespace {

using Procedure = std::function<Outcome(CommandContext&)>;

// One row of the table: a command with its arguments already bound, the exact bytes it must send,
// and its log line up to the verdict, which each test adds for itself.
struct PacketCase {
    const char* what;
    Procedure run;
    Bytes packet;
    std::string log; // the whole log line before the verdict
};

// This builder and those below bind the arguments now and leave the context for later, so a table
// row can run against any port. The text is captured by value because the closure outlives the
// parameter.
Procedure openW(std::string n)
{
    return [n](CommandContext& c) { return openFileToWrite({n}, c); };
}
Procedure openR(std::string n)
{
    return [n](CommandContext& c) { return openFileToRead({n}, c); };
}
Procedure erase(std::string n)
{
    return [n](CommandContext& c) { return eraseFile({n}, c); };
}
Procedure run(std::string n)
{
    return [n](CommandContext& c) { return runProgram({n}, c); };
}
Procedure print(std::string n)
{
    return [n](CommandContext& c) { return printScreen({n}, c); };
}
Procedure write(std::string t)
{
    return [t](CommandContext& c) { return writeToFile({t}, c); };
}
// The coordinates stay text here, as typed; turning them into numbers is part of the command under
// test.
Procedure show(std::string n, std::string x, std::string y)
{
    return [=](CommandContext& c) { return showBitmap({n, x, y}, c); };
}

// The expected bytes and log lines are written out in full rather than computed, so a mistake in
// the packet or log code cannot repeat itself in the expectation. The table is built once, on the
// first call, and handed out by reference.
const std::vector<PacketCase>& packetCases()
{
    // A name ends with a 0 byte, while written data has its count in front and no end mark, so the
    // 0 of an empty write is the count. Coordinates go out low byte first and keep 16 bits: 400 is
    // 144 + 1 x 256, -1 gives 255, 255, and 70000 - 65536 = 4464 is 112 + 17 x 256. The log breaks
    // after the 16th value even when none follows, which puts the break of a 16-byte packet before
    // the colon.
    static const std::vector<PacketCase> cases = {
        {"open for writing",
         openW("DATA.TXT"),
         {126, 83, 87, 68, 65, 84, 65, 46, 84, 88, 84, 0},
         "Open file for writing: 126, 83, 87, 68, 65, 84, 65, 46, 84, 88, 84, 0, : 12 bytes "
         "written"},
        {"empty name",
         openW(""),
         {126, 83, 87, 0},
         "Open file for writing: 126, 83, 87, 0, : 4 bytes written"},
        {"12 characters, no dot: the 16 values break before the count",
         openR("ABCDEFGHIJKL"),
         {126, 83, 82, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 0},
         "Open file for reading: 126, 83, 82, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 0, "
         "\r\n: 16 bytes written"},
        {"blanks and case kept",
         erase(" a B"),
         {126, 83, 69, 32, 97, 32, 66, 0},
         "Erase file: 126, 83, 69, 32, 97, 32, 66, 0, : 8 bytes written"},
        {"erase does not repeat the length check",
         erase("ABCDEFGHIJKLM"),
         {126, 83, 69, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 0},
         "Erase file: 126, 83, 69, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, \r\n0, "
         ": 17 bytes written"},
        {"close",
         [](CommandContext& c) { return closeFile(c); },
         {126, 83, 67},
         "Close open file on SD card: 126, 83, 67, : 3 bytes written"},
        {"empty write",
         write(""),
         {126, 83, 119, 0},
         "Write data to SD card: 126, 83, 119, 0, : 4 bytes written"},
        {"write: count first, no terminator",
         write("Hi~"),
         {126, 83, 119, 3, 72, 105, 126},
         "Write data to SD card: 126, 83, 119, 3, 72, 105, 126, : 7 bytes written"},
        {"run",
         run("PROG.BIN"),
         {126, 83, 88, 80, 82, 79, 71, 46, 66, 73, 78, 0},
         "Run binary program from SD card: 126, 83, 88, 80, 82, 79, 71, 46, 66, 73, 78, 0, "
         ": 12 bytes written"},
        {"print screen, name as typed",
         print("SCREEN.BMP"),
         {126, 83, 80, 83, 67, 82, 69, 69, 78, 46, 66, 77, 80, 0},
         "Print screen to Windows Bmp on SD: 126, 83, 80, 83, 67, 82, 69, 69, 78, 46, 66, 77, 80, "
         "0, "
         ": 14 bytes written"},
        {"bitmap",
         show("LOGO.BMP", "10", "20"),
         {126, 83, 66, 10, 0, 20, 0, 76, 79, 71, 79, 46, 66, 77, 80, 0},
         "Show Windows Bitmap from SD card: 126, 83, 66, 10, 0, 20, 0, 76, 79, 71, 79, 46, 66, 77, "
         "80, 0, \r\n: 16 bytes written"},
        {"bitmap off the screen is sent unchanged",
         show("A", "400", "300"),
         {126, 83, 66, 144, 1, 44, 1, 65, 0},
         "Show Windows Bitmap from SD card: 126, 83, 66, 144, 1, 44, 1, 65, 0, : 9 bytes written"},
        {"bitmap -1 and 70000",
         show("A", "-1", "70000"),
         {126, 83, 66, 255, 255, 112, 17, 65, 0},
         "Show Windows Bitmap from SD card: 126, 83, 66, 255, 255, 112, 17, 65, 0, : 9 bytes "
         "written"},
        {"bitmap coordinates read as the C library reads them",
         show("A", "abc", " 12abc"),
         {126, 83, 66, 0, 0, 12, 0, 65, 0},
         "Show Windows Bitmap from SD card: 126, 83, 66, 0, 0, 12, 0, 65, 0, : 9 bytes written"},
        {"bitmap with 12 characters: 20 bytes over two lines",
         show("ABCDEFGH.BMP", "0", "0"),
         {126, 83, 66, 0, 0, 0, 0, 65, 66, 67, 68, 69, 70, 71, 72, 46, 66, 77, 80, 0},
         "Show Windows Bitmap from SD card: 126, 83, 66, 0, 0, 0, 0, 65, 66, 67, 68, 69, 70, 71, "
         "72, "
         "46, \r\n66, 77, 80, 0, : 20 bytes written"},
    };
    return cases;
}

class SdCommandTest : public ::testing::Test {
protected:
    // The context is bound to the fixture's own objects, so what a command does through it can be
    // checked on them afterwards.
    CommandContext ctx() { return {port, clock, op}; }

    // Members are built in the order they are declared, and the port takes the clock, so the clock
    // has to stay above it.
    VirtualClock clock;
    FakePort port{clock};
    RecordingOperator op;
};

TEST_F(SdCommandTest, EachPacketGoesOutInOneWriteWithItsWrappedLogAndTheVerdict)
{
    for (const PacketCase& c : packetCases()) {
        // Each row gets its own clock, port and log in place of the fixture's, so an unread byte
        // or an old log line cannot reach the next row.
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        p.feed({126}); // a stale byte: none of these commands discards, so it is the answer
        CommandContext cx{p, clk, o};
        // 126 is neither 6 nor 15, so each row ends as Failed with the same verdict, whatever the
        // command.
        EXPECT_EQ(c.run(cx), Outcome::Failed) << c.what;
        ASSERT_EQ(p.writes().size(), 1u) << c.what;
        EXPECT_EQ(p.writes()[0].bytes, c.packet) << c.what;
        EXPECT_EQ(p.discards(), 0) << c.what;
        EXPECT_EQ(o.status(), c.log + "\r\n> Invalid Response(126)") << c.what;
        // No message was shown: even coordinates off the screen and the 13-character erase go out
        // without a refusal or a warning.
        EXPECT_TRUE(o.events.empty()) << c.what;
    }
}

TEST_F(SdCommandTest, TheVerdictDecidesTheOutcome)
{
    struct Answer {
        Bytes fed;
        std::string verdict;
        Outcome outcome;
    };
    // The three answers are an acknowledgement, an error and silence: an empty feed adds no byte,
    // so the reader runs into its time-out.
    for (const Answer& a : {Answer{{6}, "\r\n> Command Acknowledged", Outcome::Done},
                            Answer{{15}, "\r\n> Command Error", Outcome::Failed},
                            Answer{{}, "\r\n> No response!", Outcome::Failed}}) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        // The answer is queued when the write arrives, 5 ms ahead, as a module would reply, rather
        // than lying there beforehand.
        p.respond([&](FakePort& fp, const Bytes&) { fp.feed(a.fed, 5); });
        CommandContext cx{p, clk, o};
        EXPECT_EQ(closeFile(cx), a.outcome);
        EXPECT_EQ(o.status(),
                  "Close open file on SD card: 126, 83, 67, : 3 bytes written" + a.verdict);
    }
}

TEST_F(SdCommandTest, NamesOverTwelveCharactersAreRefusedBeforeAnythingIsSent)
{
    // Nine letters, the dot and three more make 13, one over the limit; the table above shows 12
    // being accepted. Erase is left out of this list because it sends such a name.
    const std::string thirteen = "ABCDEFGHI.TXT";
    const std::vector<std::pair<const char*, Procedure>> commands = {
        {"open for writing", openW(thirteen)},
        {"open for reading", openR(thirteen)},
        {"bitmap", show(thirteen, "0", "0")},
        {"run", run(thirteen)},
        {"print screen", print(thirteen)}};
    for (const auto& [what, procedure] : commands) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        // A known text in the log shows that a refusal leaves it alone: neither a packet line nor
        // a verdict is added, and the reason goes to the operator as a message.
        o.setStatus("before");
        CommandContext cx{p, clk, o};
        EXPECT_EQ(procedure(cx), Outcome::Refused) << what;
        EXPECT_TRUE(p.writes().empty()) << what;
        EXPECT_EQ(o.status(), "before") << what;
        EXPECT_EQ(
            o.events,
            std::vector<std::string>{"message: Long filenames are not supported at this time."})
            << what;
    }
}

// The low byte of U+3000 is 0. Sent that way, the name would end after "A", and the rest would
// start with 126, 83, 69, the opening bytes of the erase packet in the table. The check therefore
// has to come before the first byte is written.
TEST_F(SdCommandTest, ACharacterThatWouldGoOutAsZeroIsRefusedInNamesAndData)
{
    // "A", U+3000, then what the module would read as a command of its own.
    const std::string smuggler = "A\xE3\x80\x80~SE.BMP";
    const std::vector<std::pair<const char*, Procedure>> commands = {
        {"open for writing", openW(smuggler)},
        {"open for reading", openR(smuggler)},
        {"erase", erase(smuggler)},
        {"bitmap", show(smuggler, "0", "0")},
        {"run", run(smuggler)},
        {"print screen", print(smuggler)},
        {"write", write(smuggler)}};
    // Writing data is refused like the names, although its packet carries a count and needs no 0
    // as an end mark.
    for (const auto& [what, procedure] : commands) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        o.setStatus("before");
        CommandContext cx{p, clk, o};
        EXPECT_EQ(procedure(cx), Outcome::Refused) << what;
        EXPECT_TRUE(p.writes().empty()) << what;
        EXPECT_EQ(o.status(), "before") << what;
        EXPECT_EQ(o.events,
                  std::vector<std::string>{
                      "message: The character \"\xE3\x80\x80\" (U+3000) cannot be "
                      "sent: the module would receive it as a 0 byte, the end of the "
                      "text."})
            << what;
    }
}

// Keeping seven bits of 233 gives 233 - 128 = 105, so the module would show a wrong letter without
// any error. One text has the character inside a name, the other consists of it alone, and both go
// through a name command and a data command.
TEST_F(SdCommandTest, ACharacterAbove127IsRefusedInNamesAndDataTheFontHasNone)
{
    // It would go out as another letter: e acute (233) as 'i' (105).
    const std::string expected = "message: The character \"\u00e9\" (U+00E9) cannot be sent: "
                                 "the module's font has only the characters 1 to 127.";
    for (const std::string text : {"caf\u00e9.txt", "\u00e9"}) {
        auto c = ctx();
        // Both rounds share the fixture's operator, so the messages of the first are dropped
        // before the second is counted.
        op.events.clear();
        EXPECT_EQ(openFileToRead({text}, c), Outcome::Refused);
        EXPECT_EQ(writeToFile({text}, c), Outcome::Refused);
        // One message for each refused command, in the order of the calls.
        EXPECT_EQ(op.events, (std::vector<std::string>{expected, expected}));
    }
    // The port also serves both rounds, so one check at the end covers all four commands.
    EXPECT_TRUE(port.writes().empty());
}

// The count travels in one byte, so 255 is the most it can tell; 256 would go out as 0.
TEST_F(SdCommandTest, WriteTakes255CharactersAndRefusesMore)
{
    port.feed({6});
    auto c = ctx();
    EXPECT_EQ(writeToFile({std::string(255, 'x')}, c), Outcome::Done);
    const Bytes sent = port.written();
    // Three command bytes, the count and 255 characters make 259.
    ASSERT_EQ(sent.size(), 259u);
    EXPECT_EQ(sent[3], 255);
    // 259 values: 16 on the first line, then 15 a line.
    const std::string log = op.status();
    // After the first 16 values 243 are left, which is 16 full lines of 15 and 3 more. That gives
    // one break after the first line and one after each full line, 17 in all.
    std::size_t breaks = 0;
    // Searching on from two characters further steps over the break just found, so each is counted
    // once.
    for (std::size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++breaks;
    EXPECT_EQ(breaks, 17u + 1) << "17 in the list, 1 before the verdict";
    // The last line of the list holds the 3 values left over, followed directly by the count of
    // bytes.
    EXPECT_NE(log.find("120, \r\n120, 120, 120, : 259 bytes written\r\n> Command Acknowledged"),
              std::string::npos);

    // A new operator and port keep the accepted write out of the checks on the refused one; the
    // clock can be shared, as no time is checked here.
    RecordingOperator o2;
    FakePort p2(clock);
    CommandContext c2{p2, clock, o2};
    EXPECT_EQ(writeToFile({std::string(256, 'x')}, c2), Outcome::Refused);
    EXPECT_TRUE(p2.writes().empty());
    EXPECT_EQ(o2.events,
              std::vector<std::string>{"message: Number of bytes must be less than 255"});
}

// A closed port is not a refusal: the whole packet is logged with 0 bytes written, the reader
// finds nothing to wait for, and the outcome is Failed.
TEST_F(SdCommandTest, WithNoPortOpenTheLogShowsNoBytesAndNoResponseAtOnce)
{
    NoPort none;
    CommandContext c{none, clock, op};
    EXPECT_EQ(openFileToWrite({"A.TXT"}, c), Outcome::Failed);
    EXPECT_EQ(op.status(),
              "Open file for writing: 126, 83, 87, 65, 46, 84, 88, 84, 0, : 0 bytes written"
              "\r\n> No response!");
    EXPECT_EQ(clock.nowMs(), 10) << "only the reply reader's own wait";
}

} // namespace
} // namespace tavrel::test
