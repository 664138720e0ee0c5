// The two card commands that read more than a status byte: View Directory
// (the listing up to its 0) and Read from File (count, data, then status).

#include "commands/sd/ReadFromFile.h"
#include "commands/sd/ViewDirectory.h"

#include "FakePort.h"
#include "RecordingOperator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel::test {
namespace {

// Notes every pause, and the status text at the moment the viewer opens.
class PauseClock : public VirtualClock {
public:
    // Each pause is noted and then passed on to the base, so the virtual time still advances; the
    // end times in the directory cases include the 100 ms pause.
    void pause(int ms) override
    {
        pauses.push_back(ms);
        VirtualClock::pause(ms);
    }
    std::vector<int> pauses;
};

class ViewerOperator : public test::RecordingOperator {
public:
    void showText(const std::string& title, const std::string& text) override
    {
        // The copy is taken before the base call, so it holds the log as it stood when the viewer
        // opened, without a reply line added later.
        statusAtViewer = status();
        RecordingOperator::showText(title, text);
    }
    std::string statusAtViewer;
};

class SdReadingTest : public ::testing::Test {
protected:
    CommandContext ctx() { return {port, clock, op}; }

    PauseClock clock;
    // The port is built on the clock, and members are built in the order they are declared, so
    // clock has to stay above it.
    FakePort port{clock};
    ViewerOperator op;
};

const std::string kDirLog = "Get SD File Directory: 126,83,68 : 3 bytes written";

TEST_F(SdReadingTest, DirectoryDiscardsFirstAndShowsTheListingUpToItsZero)
{
    port.feed({6}); // a late status byte of an earlier command
    port.respond([](FakePort& p, const Bytes&) {
        // Starting 50 ms after the request, one byte per ms: twelve bytes of listing, the closing
        // 0, then a 'Z'. That 'Z' is the single byte expected to be still pending at the end.
        p.feed({'A', '.', 'T', 'X', 'T', 13, 10, 'B', '.', 'B', 'M', 'P', 0, 'Z'}, 50, 1);
    });
    auto c = ctx();
    EXPECT_EQ(viewDirectory(c), Outcome::Done);
    EXPECT_EQ(port.discards(), 1);
    EXPECT_EQ(port.written(), (Bytes{126, 83, 68}));
    EXPECT_EQ(op.status(), kDirLog) << "nothing appended";
    EXPECT_EQ(op.events, std::vector<std::string>{"viewer[SD Card File Info:]: A.TXT\r\nB.BMP"});
    EXPECT_EQ(clock.pauses, std::vector<int>{100});
    EXPECT_EQ(port.pending(), 1u) << "nothing read past the 0";
}

TEST_F(SdReadingTest, DirectoryEndsAtTheFirstEmptyRead)
{
    struct Case {
        const char* what;
        Bytes fed;
        std::string shown;
        // Virtual time in ms at which the command returns: the last byte's arrival, plus a 600 ms
        // read time-out when no 0 came. For "AB" the bytes arrive at 101 and 102, so it ends at
        // 702; with a 0 as third byte it ends at 103, without a wait.
        std::int64_t endsAt;
    };
    const std::vector<Case> cases = {
        {"silent module: one read time-out", {}, "", 100 + 600},
        {"no terminator", {'A', 'B'}, "AB", 100 + 2 + 600},
        {"bytes above 127 as Latin-1", {'x', 0xE9, 0}, "x\u00e9", 103},
    };
    for (const Case& c : cases) {
        // A fresh clock, port and operator for each case: the end time counts from 0 and the event
        // list must hold this case's viewer alone.
        PauseClock clk;
        FakePort p(clk);
        ViewerOperator o;
        p.feedAt(101, c.fed, 1);
        CommandContext cx{p, clk, o};
        const Outcome outcome = viewDirectory(cx);
        // Only a listing that ends in 0 counts as Done. The empty test has to come first, because
        // back() on an empty vector is undefined.
        EXPECT_EQ(outcome, c.fed.empty() || c.fed.back() != 0 ? Outcome::Failed : Outcome::Done)
            << c.what;
        EXPECT_EQ(o.events, std::vector<std::string>{"viewer[SD Card File Info:]: " + c.shown})
            << c.what;
        EXPECT_EQ(clk.nowMs(), c.endsAt) << c.what;
        EXPECT_EQ(o.status(), kDirLog) << c.what;
    }
}

TEST_F(SdReadingTest, AFloodingModuleIsCutAt64KiBAndTheViewerSaysSo)
{
    // No 0 among the 70000 bytes, so only the size limit can end the reading: 65536 are shown and
    // 4464 stay in the port.
    port.feedAt(100, Bytes(70000, 'x'));
    auto c = ctx();
    EXPECT_EQ(viewDirectory(c), Outcome::Failed);
    ASSERT_EQ(op.events.size(), 1u);
    const std::string prefix = "viewer[SD Card File Info:]: ";
    EXPECT_EQ(op.events[0],
              prefix + std::string(65536, 'x') + "\r\n(Listing cut after 65536 bytes.)");
    EXPECT_EQ(port.pending(), 70000u - 65536u) << "the rest is left for the next discard";
}

TEST_F(SdReadingTest, ReadLogsTheDataShowsItThenReadsTheStatusAfterTheViewer)
{
    // The letters a to z repeated, with no 0 among them, so the viewer text must hold all 200
    // bytes.
    Bytes data;
    for (int i = 0; i < 200; ++i)
        data.push_back(static_cast<std::uint8_t>('a' + i % 26));
    port.respond([&](FakePort& p, const Bytes&) {
        // Times count from the request: the count byte at 5 ms, the data from 110 to 309 ms, the
        // status byte at 400 ms, well after the last data byte.
        p.feed({200}, 5);
        p.feed(data, 110, 1);
        p.feed({6}, 400);
    });
    auto c = ctx();
    EXPECT_EQ(readFromFile({255}, c), Outcome::Done);
    EXPECT_EQ(port.written(), (Bytes{126, 83, 114, 255}));
    EXPECT_EQ(clock.pauses, (std::vector<int>{100, 10}));

    std::string log = "Read data from SD card: ";
    for (int i = 0; i < 200; ++i) {
        log += std::to_string(data[static_cast<std::size_t>(i)]) + ", ";
        // The break follows indexes 15, 30 and so on up to 195, so the first row has 16 numbers,
        // the next twelve have 15 and the last has 4. Index 0 is left out, or the first number
        // would stand alone.
        if (i % 15 == 0 && i > 0)
            log += "\r\n";
    }
    log += ": 200 bytes read";
    EXPECT_EQ(op.statusAtViewer, log) << "the status byte is read only once the viewer is closed";
    EXPECT_EQ(op.status(), log + "\r\n> Command Acknowledged");
    EXPECT_EQ(op.events, std::vector<std::string>{"viewer[SD Card File Info:]: " +
                                                  std::string(data.begin(), data.end())});
}

TEST_F(SdReadingTest, ReadAnswers)
{
    struct Case {
        const char* what;
        Bytes fed; // count byte, data, status
        std::string log;
        std::string shown;
        Outcome outcome;
    };
    // The first byte fed says how many data bytes follow, and the byte after those is the status.
    // In the first case 4 covers 65, 0, 66 and 255, which leaves 6 as the status.
    const std::vector<Case> cases = {
        {"a zero byte ends the viewer text, not the log",
         {4, 'A', 0, 'B', 255, 6},
         "Read data from SD card: 65, 0, 66, 255, : 4 bytes read\r\n> Command Acknowledged",
         "A",
         Outcome::Done},
        {"no count byte: nothing read, empty viewer, then the reply",
         {},
         "Read data from SD card: : 0 bytes read\r\n> No response!",
         "",
         Outcome::Failed},
        {"count 0 at the end of the file",
         {0, 6},
         "Read data from SD card: : 0 bytes read\r\n> Command Acknowledged",
         "",
         Outcome::Done},
        {"fewer bytes than announced: only those that came, and their count",
         {10, 'a', 'b', 'c'},
         "Read data from SD card: 97, 98, 99, : 3 bytes read\r\n> No response!",
         "abc",
         Outcome::Failed},
        {"module refuses",
         {0, 15},
         "Read data from SD card: : 0 bytes read\r\n> Command Error",
         "",
         Outcome::Failed},
    };
    for (const Case& c : cases) {
        PauseClock clk;
        FakePort p(clk);
        ViewerOperator o;
        // These bytes are waiting before the request goes out, and must still be read as its
        // answer. Unlike the directory command, this one may not discard input first.
        p.feedAt(0, c.fed);
        CommandContext cx{p, clk, o};
        // The request is for 10 bytes in every case; the log follows what the module announces and
        // delivers, and the outcome follows the status byte.
        EXPECT_EQ(readFromFile({10}, cx), c.outcome) << c.what;
        EXPECT_EQ(o.status(), c.log) << c.what;
        EXPECT_EQ(o.events, std::vector<std::string>{"viewer[SD Card File Info:]: " + c.shown})
            << c.what;
    }
}

TEST_F(SdReadingTest, ReadCountsOutsideZeroTo255AreRefused)
{
    // Cut to one byte, these would pass as 0, 255, 1 and 255, so the range has to be checked on
    // the full number, before anything is written.
    for (const std::int32_t count : {256, -1, -255, 2147483647}) {
        PauseClock clk;
        FakePort p(clk);
        ViewerOperator o;
        CommandContext cx{p, clk, o};
        EXPECT_EQ(readFromFile({count}, cx), Outcome::Refused) << count;
        EXPECT_TRUE(p.writes().empty()) << count;
        EXPECT_EQ(o.events,
                  std::vector<std::string>{"message: Number of bytes must be less than 255"});
    }
    // The lower bound is a valid request: it goes out with 0 as its last byte, and the answer is
    // count 0 with status 6.
    port.feed({0, 6});
    auto c = ctx();
    EXPECT_EQ(readFromFile({0}, c), Outcome::Done);
    EXPECT_EQ(port.written(), (Bytes{126, 83, 114, 0}));
}

} // namespace
} // namespace tavrel::test
