/*
 * Runs displayImage against a fake port, a virtual clock and a recording operator, then compares
 * the bytes sent, the pauses made and what the person was shown. The fixture ties clock and port
 * together both ways: the port is built on the clock, and the clock looks at the port to note how
 * much had been written at each pause. The module's reply is queued before the command starts, so
 * no test really waits. Tests that make several transmissions build a port and operator for each
 * where leftover bytes or events would spoil the comparison.
 */
#include "commands/image/DisplayImage.h"
#include "image/ImageDataFile.h"

#include "FakePort.h"
#include "RecordingOperator.h"

#include <gtest/gtest.h>

#include <regex>
#include <utility>

namespace tavrel::test {
namespace {

// Notes every pause with the number of bytes written before it.
class PauseClock : public VirtualClock {
public:
    void pause(int ms) override
    {
        // Noted before the time moves on, so the count is what had been written when the pause
        // began. Without a port the count is 0.
        pauses.emplace_back(port ? port->written().size() : 0, ms);
        // Time must still advance, since a test below reads it from nowMs.
        VirtualClock::pause(ms);
    }
    FakePort* port = nullptr;
    std::vector<std::pair<std::size_t, int>> pauses;
};

class DisplayImageTest : public ::testing::Test {
protected:
    // The pointer can only be set here, once both members exist.
    DisplayImageTest() { clock.port = &port; }

    // With answer set, the byte 6 is queued, which the command reports as acknowledged. Pass false
    // to leave the module silent.
    Outcome run(std::int32_t x, std::int32_t y, const RgbImage& img, int depth, bool answer = true)
    {
        if (answer)
            port.feed({6}); // waits in the receive buffer: the command does not discard
        CommandContext ctx{port, clock, op};
        return displayImage(DisplayImageParams{x, y, img, depth}, ctx);
    }

    // Neighbouring pixels differ in red, and rows differ in green, so bytes out of order show up.
    // Red wraps only beyond 256 columns.
    static RgbImage counting(int w, int h)
    {
        RgbImage img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y,
                             {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 40),
                              static_cast<std::uint8_t>(x * 7 + y)});
        return img;
    }

    // The clock must be declared before the port, which is constructed from it.
    PauseClock clock;
    FakePort port{clock};
    RecordingOperator op;
};

TEST_F(DisplayImageTest, OnePixelInTwentyFourBitsIsHeadThenRedGreenBlueThenOnePause)
{
    EXPECT_EQ(run(0, 0, RgbImage(1, 1, {255, 128, 0}), 24), Outcome::Done);
    // Twelve bytes of head, with corner, width and height as two bytes each and then the depth,
    // followed by the pixel's three bytes.
    EXPECT_EQ(port.written(), (Bytes{126, 68, 73, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0xFF, 0x80, 0x00}));
    using P = std::pair<std::size_t, int>;
    EXPECT_EQ(clock.pauses, (std::vector<P>{{15, 1}, {15, 10}}))
        << "the pixel's pause, then the reply's wait";
    EXPECT_EQ(op.status(), "Display Image: 126, 68, 73, 0, 0, 0, 0, 1, 0, 1, ... : 15 bytes written"
                           "\r\n> Command Acknowledged");
    EXPECT_EQ(op.events, (std::vector<std::string>{"progress 0", "progress shown", "progress 0",
                                                   "progress hidden"}));
}

TEST_F(DisplayImageTest, TwentyFourBitsPauseAfterThePixelsAtMultiplesOfAHundred)
{
    using P = std::pair<std::size_t, int>;
    run(0, 0, counting(101, 1), 24);
    EXPECT_EQ(port.written().size(), 12u + 303);
    // The pauses fall after x = 0, at 12 + 3 = 15 bytes, and after x = 100, at 12 + 303 = 315. The
    // last entry is the wait for the reply.
    EXPECT_EQ(clock.pauses, (std::vector<P>{{15, 1}, {315, 1}, {315, 10}}));

    // A full row: pauses after x = 0, 100, 200, 300 in every row, none after 319.
    PauseClock wide;
    FakePort widePort(wide);
    wide.port = &widePort;
    RecordingOperator wideOp;
    CommandContext ctx{widePort, wide, wideOp};
    displayImage(DisplayImageParams{0, 0, counting(320, 2), 24}, ctx);
    // Each count includes the pixel just sent: row 1 at x = 100 gives 12 + 960 + 303 = 1275 bytes.
    std::vector<P> expected;
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t x : {0, 100, 200, 300})
            expected.emplace_back(12 + row * 960 + (x + 1) * 3, 1);
    expected.emplace_back(12 + 2 * 960, 10);
    EXPECT_EQ(wide.pauses, expected);
    // Head and data file both carry width, height and depth, so the data file's first five bytes
    // are skipped.
    EXPECT_EQ(widePort.written(), [&] {
        Bytes all = displayImageHead({0, 0, counting(320, 2), 24});
        const Bytes data = imageDataFile(counting(320, 2), 24);
        all.insert(all.end(), data.begin() + 5, data.end());
        return all;
    }());
}

TEST_F(DisplayImageTest, SixteenBitsGoRowByRowLowByteFirstWithoutPauses)
{
    RgbImage img(3, 2);
    const Rgb colours[] = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                           {255, 255, 255}, {128, 128, 128}, {0, 0, 0}};
    for (int i = 0; i < 6; ++i)
        img.setPixel(i % 3, i / 3, colours[i]);
    run(5, 7, img, 16);
    // Grey 128 becomes 16, 32 and 16 in 5-6-5, which is 0x8410 and goes out as 10 84.
    EXPECT_EQ(port.written(),
              (Bytes{126,  68,   73,   5,    0,    7,    0,    3,    0,    2,    0,    16,
                     0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF, 0x10, 0x84, 0x00, 0x00}));
    EXPECT_EQ(clock.pauses.size(), 1u) << "only the reply's wait";
    ASSERT_EQ(port.writes().size(), 3u) << "the head, then one write a row";
    // Progress is the zero-based row times 100 over the height: 0 and then 50 for two rows.
    EXPECT_EQ(op.events, (std::vector<std::string>{"progress 0", "progress shown", "progress 0",
                                                   "progress 50", "progress hidden"}));
}

TEST_F(DisplayImageTest, HeadCarriesWidthHeightAndDepthLowByteFirst)
{
    run(0, 0, counting(256, 1), 16);
    const Bytes sent = port.written();
    // A width of 256 is 0x0100, so its low byte is 0 and its high byte 1; swapped bytes would read
    // as a width of 1.
    EXPECT_EQ(sent[7], 0x00);
    EXPECT_EQ(sent[8], 0x01);
    EXPECT_EQ(sent.size(), 12u + 512);
    EXPECT_EQ(op.status().substr(0, op.status().find("\r\n")),
              "Display Image: 126, 68, 73, 0, 0, 0, 0, 0, 1, 1, ... : 524 bytes written");
}

TEST_F(DisplayImageTest, FullPictureLogsTenBytesAndTheWholeCount)
{
    run(0, 0, RgbImage(320, 240, {10, 20, 30}), 16);
    EXPECT_EQ(op.status(),
              "Display Image: 126, 68, 73, 0, 0, 0, 0, 64, 1, 240, ... : 153612 bytes written"
              "\r\n> Command Acknowledged");
    EXPECT_EQ(port.writes().size(), 241u);
    // Progress after each row from 0 to 99, never 100.
    ASSERT_EQ(op.events.size(), 2u + 240 + 1);
    EXPECT_EQ(op.events[2], "progress 0");
    EXPECT_EQ(op.events[3], "progress 0"); // 1 x 100 / 240
    EXPECT_EQ(op.events[4], "progress 0");
    EXPECT_EQ(op.events[5], "progress 1"); // 3 x 100 / 240
    EXPECT_EQ(op.events[241], "progress 99");
    EXPECT_EQ(op.events[242], "progress hidden");
}

TEST_F(DisplayImageTest, DataFileEqualsTheTransmissionFromByteSeven)
{
    for (const RgbImage& img : {counting(1, 1), counting(3, 2), counting(101, 1), counting(256, 3)})
        for (int depth : {16, 24}) {
            FakePort p(clock);
            RecordingOperator o;
            CommandContext ctx{p, clock, o};
            displayImage(DisplayImageParams{17, 3, img, depth}, ctx);
            const Bytes sent = p.written();
            // The seven bytes left out are the three opening ones and the corner. The corner is
            // not zero here, so a shift in the comparison would show.
            EXPECT_EQ(imageDataFile(img, depth), Bytes(sent.begin() + 7, sent.end()))
                << img.width() << "x" << img.height() << " at " << depth;
        }
}

TEST_F(DisplayImageTest, CornerOffTheScreenIsRefusedBeforeAnythingIsSent)
{
    // Each case lies one step outside a single edge; the valid corners run from 0 to 319 and from
    // 0 to 239.
    for (const auto& [x, y] : {std::pair{320, 0}, {0, 240}, {-1, 0}, {0, -1}}) {
        RecordingOperator o;
        CommandContext ctx{port, clock, o};
        EXPECT_EQ(displayImage(DisplayImageParams{x, y, RgbImage(1, 1), 16}, ctx),
                  Outcome::Refused);
        EXPECT_EQ(o.events,
                  (std::vector<std::string>{"message[Set Pixel Error]: Pixel out of bounds!"}));
        EXPECT_EQ(o.status(), "Set pixel bounds error.");
    }
    // The four refusals share the fixture's port, so this one check covers them all.
    EXPECT_TRUE(port.writes().empty());

    // Only the corner counts: a picture reaching past the edges goes as it is.
    EXPECT_EQ(run(319, 239, RgbImage(320, 240), 16), Outcome::Done);
    EXPECT_EQ(port.written().size(), 153612u);
}

TEST_F(DisplayImageTest, AShortWriteEndsTheTransmissionThere)
{
    // The port stalls after the head and the first row: the second row's write takes 4 of 6 bytes.
    port.respond([](FakePort& p, const Bytes&) {
        // Two writes mean that the head and the first row are through, so the limit first meets
        // the second row. The total is 12 + 6 + 4 = 22 bytes.
        if (p.writes().size() == 2)
            p.limitWrites(4);
    });
    EXPECT_EQ(run(0, 0, counting(3, 3), 16), Outcome::Failed)
        << "even though the module acknowledged";
    EXPECT_EQ(port.writes().size(), 3u) << "nothing after the short write";
    EXPECT_EQ(op.status(), "Display Image: 126, 68, 73, 0, 0, 0, 0, 3, 0, 3, ... : 22 bytes written"
                           "\r\n> Command Acknowledged");
    // Only the first row reports progress; the row cut short does not, but the progress display is
    // still hidden at the end.
    EXPECT_EQ(op.events, (std::vector<std::string>{"progress 0", "progress shown", "progress 0",
                                                   "progress hidden"}));
}

TEST_F(DisplayImageTest, NoPortSendsNothingAndSaysNoResponse)
{
    port.hangUp();
    EXPECT_EQ(run(0, 0, counting(4, 4), 24, false), Outcome::Failed);
    // The log shows the bytes that were meant to go out, while the count tells how many really
    // went.
    EXPECT_EQ(op.status(), "Display Image: 126, 68, 73, 0, 0, 0, 0, 4, 0, 4, ... : 0 bytes written"
                           "\r\n> No response!");
    EXPECT_EQ(clock.nowMs(), 10) << "no write time-outs, only the reply's wait";
}

TEST_F(DisplayImageTest, LogLineAlwaysListsExactlyTenBytes)
{
    const std::regex form(R"(Display Image: (\d+, ){10}\.\.\. : \d+ bytes written)");
    for (const auto& [x, y, w, h] :
         {std::tuple{0, 0, 1, 1}, {300, 200, 320, 240}, {12, 34, 256, 2}}) {
        RecordingOperator o;
        FakePort p(clock);
        CommandContext ctx{p, clock, o};
        displayImage(DisplayImageParams{x, y, RgbImage(w, h), 16}, ctx);
        // The status also holds the reply's line, and regex_match must match the whole string, so
        // the text is cut at the first line break.
        const std::string line = o.status().substr(0, o.status().find("\r\n"));
        EXPECT_TRUE(std::regex_match(line, form)) << line;
    }
}

} // namespace
} // namespace tavrel::test
