// Every wait after a write counts from the last byte on the wire: the reply
// window, the pauses of the 24-bit stream, the progress steps and the
// acknowledgements of a transfer, against a fake port that models its line
// on the virtual clock.
#include "commands/display/ClearScreen.h"
#include "commands/image/DisplayImage.h"
#include "commands/transfer/FileTransfer.h"

#include "FakePort.h"
#include "RecordingOperator.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

RgbImage grey(int w, int h)
{
    RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, {static_cast<std::uint8_t>(x), 128, static_cast<std::uint8_t>(y)});
    return img;
}

struct ReplyCase {
    const char* what;
    int answerAtMs; // when the module's 6 arrives
    const char* verdict;
};

class ReplyWindowAfterTheLine : public ::testing::TestWithParam<ReplyCase> {};

// 64 x 64 pixels at 16 bits: 8204 bytes, 712.2 ms at 115200 baud. ReadReply
// pauses 10 ms and then waits 600 ms for its byte: its window is 722.2 to
// 1322.2 ms, although the last write returned at once.
TEST_P(ReplyWindowAfterTheLine, AnAnswerCountsFromTheLastByteOnTheWire)
{
    const ReplyCase c = GetParam();
    VirtualClock clock;
    FakePort port(clock);
    port.modelLine(115200);
    port.feedAt(c.answerAtMs, {6});
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
    displayImage(DisplayImageParams{0, 0, grey(64, 64), 16}, ctx);
    EXPECT_EQ(port.written().size(), 8204u);
    EXPECT_EQ(op.status(), std::string("Display Image: 126, 68, 73, 0, 0, 0, 0, 64, 0, 64, ... : "
                                       "8204 bytes written") +
                               c.verdict)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Picture, ReplyWindowAfterTheLine,
    ::testing::Values(ReplyCase{"well after the writes returned", 1000,
                                "\r\n> Command Acknowledged"},
                      ReplyCase{"at the end of the window", 1322, "\r\n> Command Acknowledged"},
                      ReplyCase{"after the window", 1324, "\r\n> No response!"}));

TEST(LineTiming, ClearScreenReadsItsReplyAfterItsThreeBytesHaveLeft)
{
    // 3 bytes at 300 baud: 100 ms on the line.
    VirtualClock clock;
    FakePort port(clock);
    port.modelLine(300);
    port.feedAt(705, {6});
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
    EXPECT_EQ(clearScreen(ctx), Outcome::Done) << op.status();
    ASSERT_EQ(port.drains().size(), 1u);
    EXPECT_EQ(port.drains()[0].endUs, 100'000);
}

// Notes, at every pause, how long the line still had to go.
class PauseWatch : public VirtualClock {
public:
    void pause(int ms) override
    {
        if (port)
            lineLeftUs.push_back(port->lineIdleAtUs() - nowUs());
        VirtualClock::pause(ms);
    }
    FakePort* port = nullptr;
    std::vector<std::int64_t> lineLeftUs;
};

TEST(LineTiming, TheTwentyFourBitPausesHappenOnAnIdleLine)
{
    PauseWatch clock;
    FakePort port(clock);
    port.modelLine(115200);
    clock.port = &port;
    port.feed({6});
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
    EXPECT_EQ(displayImage(DisplayImageParams{0, 0, grey(320, 3), 24}, ctx), Outcome::Done);
    // Four pauses a row and ReadReply's own one.
    ASSERT_EQ(clock.lineLeftUs.size(), 13u);
    for (const std::int64_t left : clock.lineLeftUs)
        EXPECT_LE(left, 0);
    // Line time of 12 + 2880 bytes plus twelve 1 ms pauses.
    EXPECT_GE(clock.nowUs(), 251'042 + 12'000);
}

// Notes the clock at every progress step, and how long the line still had to go.
class ProgressWatch : public RecordingOperator {
public:
    ProgressWatch(FakePort& port, Clock& clock) : m_port(port), m_clock(clock) {}
    void setProgress(int position) override
    {
        atUs.push_back(m_clock.nowUs());
        lineLeftUs.push_back(m_port.lineIdleAtUs() - m_clock.nowUs());
        RecordingOperator::setProgress(position);
    }
    std::vector<std::int64_t> atUs;
    std::vector<std::int64_t> lineLeftUs;

private:
    FakePort& m_port;
    Clock& m_clock;
};

TEST(LineTiming, TheProgressBarMovesAsTheRowsLeave)
{
    VirtualClock clock;
    FakePort port(clock);
    port.modelLine(9600);
    port.feed({6});
    ProgressWatch op(port, clock);
    CommandContext ctx{port, clock, op};
    // The head is 12.5 ms on the line; each row of 48 pixels at 16 bits 100 ms.
    EXPECT_EQ(displayImage(DisplayImageParams{0, 0, grey(48, 4), 16}, ctx), Outcome::Done);
    EXPECT_EQ(op.atUs, (std::vector<std::int64_t>{12'500, 112'500, 212'500, 312'500, 412'500}));
    for (const std::int64_t left : op.lineLeftUs)
        EXPECT_LE(left, 0);
}

TEST(LineTiming, ALineThatDoesNotDrainEndsThePictureAfterOneWriteTimeOut)
{
    VirtualClock clock;
    FakePort port(clock);
    port.stallDrains();
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
    EXPECT_EQ(displayImage(DisplayImageParams{0, 0, grey(64, 64), 16}, ctx), Outcome::Failed);
    EXPECT_EQ(port.writes().size(), 1u); // the head, and no row after it
    EXPECT_EQ(op.status(), "Display Image: 126, 68, 73, 0, 0, 0, 0, 64, 0, 64, ... : 12 bytes "
                           "written\r\n> No response!");
    EXPECT_LT(clock.nowMs(), 60 + 10 + 600 + 1);
}

TEST(LineTiming, EachBlockOfASendIsAcknowledgedAfterItHasLeft)
{
    // At 9600 baud a block of 200 data bytes is on the line for 209 ms; the
    // module answers 550 ms after its last byte, inside the window that
    // starts there but past one that started when the write returned.
    ScratchFolder folder;
    VirtualClock clock;
    FakePort port(clock);
    port.modelLine(9600);
    port.respond([](FakePort& p, const Bytes&) { p.feedAt(p.lineIdleAtUs() / 1000 + 550, {6}); });
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
    const std::string file = folder.put("DATA.BIN", Bytes(450, 0x5A));
    EXPECT_EQ(sendFileToSd({file}, ctx), Outcome::Done) << op.status();
    EXPECT_EQ(op.status(), "Sending file to SD...\r\n> Command Acknowledged");
    EXPECT_EQ(port.drains().size(), 5u); // request, three blocks, end marker
}

} // namespace
} // namespace tavrel::test
