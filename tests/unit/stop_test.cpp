// Stop in the middle of the long commands: each ends at its next row or block
// without a question, says how far it got, and leaves the line quiet for the
// next command.

#include "commands/Stop.h"
#include "commands/display/ClearScreen.h"
#include "commands/display/DeviceInfo.h"
#include "commands/image/DisplayImage.h"
#include "commands/sd/ViewDirectory.h"
#include "commands/transfer/FileTransfer.h"

#include "FakePort.h"
#include "RecordingOperator.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel::test {
namespace {

// Answers "stop" from its n-th question on (counting from 1).
class StoppingOperator : public RecordingOperator {
public:
    bool stopRequested() override { return ++asks >= stopAtAsk; }
    int asks = 0;
    int stopAtAsk = 1 << 30;
};

class StopTest : public ::testing::Test {
protected:
    // The module answers every write with `answer`, and keeps talking: one
    // stray byte 300 ms after each write, as a module part way through its
    // answer would.
    void moduleAnswers(Bytes answer)
    {
        port.respond([answer](FakePort& p, const Bytes&) {
            if (!answer.empty())
                p.feed(answer, 5, 1);
            p.feed({0x55}, 300);
        });
    }

    // The line after a stop: nothing left to read, and at least 1100 ms of
    // silence from the PC after its last write, so the module gave up.
    void expectSettled()
    {
        EXPECT_EQ(port.pending(), 0u);
        ASSERT_FALSE(port.writes().empty());
        EXPECT_GE(clock.nowMs() - port.writes().back().atMs, 1100);
        EXPECT_GE(port.discards(), 1);
        // The next command works: its status byte is the one it reads.
        port.respond({});
        const std::size_t before = port.writes().size();
        port.feed({6}, 5);
        CommandContext ctx{port, clock, op};
        EXPECT_EQ(clearScreen(ctx), Outcome::Done);
        EXPECT_EQ(port.writes().size(), before + 1);
    }

    bool messageShown() const
    {
        for (const std::string& e : op.events)
            if (e.rfind("message", 0) == 0 || e.rfind("viewer", 0) == 0)
                return true;
        return false;
    }

    VirtualClock clock;
    FakePort port{clock};
    StoppingOperator op;
    CommandContext ctx{port, clock, op};
};

TEST(StopText, GroupsThousandsWithCommas)
{
    EXPECT_EQ(stoppedText(48000, 153612), "Stopped by the operator after 48,000 of 153,612 bytes.");
    EXPECT_EQ(stoppedText(0, 999), "Stopped by the operator after 0 of 999 bytes.");
    EXPECT_EQ(stoppedText(1000), "Stopped by the operator after 1,000 bytes.");
    EXPECT_EQ(withThousands(4294967295u), "4,294,967,295");
    EXPECT_EQ(withThousands(100000), "100,000");
}

struct PictureStop {
    int stopAtRow; // the row before which Stop is seen
    int depth;
    std::string status;
};

class PictureStopTest : public StopTest, public ::testing::WithParamInterface<PictureStop> {};

TEST_P(PictureStopTest, EndsBeforeTheNextRowAndSaysHowFarItGot)
{
    const PictureStop& c = GetParam();
    op.stopAtAsk = c.stopAtRow + 1;
    RgbImage img(320, 240);
    moduleAnswers({});
    EXPECT_EQ(displayImage(DisplayImageParams{0, 0, img, c.depth}, ctx), Outcome::Stopped);
    const std::size_t rowBytes = c.depth == 24 ? 960 : 640;
    EXPECT_EQ(port.written().size(), 12 + c.stopAtRow * rowBytes);
    EXPECT_EQ(op.status(), c.status);
    EXPECT_FALSE(messageShown());
    EXPECT_EQ(op.events.back(), "progress hidden");
    expectSettled();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PictureStopTest,
    ::testing::Values(PictureStop{0, 16, "Stopped by the operator after 12 of 153,612 bytes."},
                      PictureStop{75, 16, "Stopped by the operator after 48,012 of 153,612 bytes."},
                      PictureStop{239, 24,
                                  "Stopped by the operator after 229,452 of 230,412 bytes."}));

class TransferStopTest : public StopTest {
protected:
    ScratchFolder folder;
};

TEST_F(TransferStopTest, SendFileEndsBeforeTheNextBlockWithoutTheEndMarker)
{
    const std::string pcFile = folder.put("LOG.TXT", std::string(450, 'x'));
    op.stopAtAsk = 3; // two blocks go, the third does not
    moduleAnswers({6});
    EXPECT_EQ(sendFileToSd({pcFile}, ctx), Outcome::Stopped);
    ASSERT_EQ(port.writes().size(), 3u); // the request and two blocks
    EXPECT_EQ(port.writes()[2].bytes.size(), 201u);
    EXPECT_EQ(op.status(), "Stopped by the operator after 400 of 450 bytes.");
    EXPECT_FALSE(messageShown());
    expectSettled();
}

TEST_F(TransferStopTest, GetFileLeavesThePcFileAsItWasAndNoTemporaryFile)
{
    const std::string pcFile = folder.put("LOG.TXT", std::string("what was there"));
    op.stopAtAsk = 2; // the first block comes, the second is not asked for
    // The request's answer: 6, the length 450, the first block; then the next block.
    Bytes first(205, 'a');
    for (const std::size_t i : {0, 1, 2, 3, 4})
        first[i] = Bytes{6, 194, 1, 0, 0}[i];
    int answered = 0;
    port.respond([&](FakePort& p, const Bytes&) {
        p.feed(answered++ == 0 ? first : Bytes(200, 'b'), 5, 1);
    });
    EXPECT_EQ(getFileFromSd({pcFile}, ctx), Outcome::Stopped);
    EXPECT_EQ(port.written().back(), 6); // the first block was acknowledged, no more
    EXPECT_EQ(op.status(), "Stopped by the operator after 200 of 450 bytes.");
    EXPECT_FALSE(messageShown());
    EXPECT_EQ(folder.read("LOG.TXT"), "what was there");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"LOG.TXT"});
    expectSettled();
}

struct TextStop {
    const char* name;
    CommandResult (*run)(CommandContext&);
};

class TextStopTest : public StopTest, public ::testing::WithParamInterface<TextStop> {};

TEST_P(TextStopTest, EndsWithTheCountReceivedAndShowsNoViewer)
{
    op.stopAtAsk = 3; // after 128 bytes
    moduleAnswers(Bytes(300, 'd'));
    EXPECT_EQ(GetParam().run(ctx), Outcome::Stopped);
    EXPECT_EQ(op.status(), "Stopped by the operator after 128 bytes.");
    EXPECT_FALSE(messageShown());
    expectSettled();
}

INSTANTIATE_TEST_SUITE_P(
    Readers, TextStopTest,
    ::testing::Values(
        TextStop{"DeviceInfo", [](CommandContext& c) { return getDeviceInfo({}, c); }},
        TextStop{"ViewDirectory", [](CommandContext& c) { return viewDirectory(c); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrel::test
