// Against an emulator paced to its line rate, over a pseudo-terminal and over
// socket://: a picture or a block that takes longer on the line than the
// 600 ms reply window is still acknowledged, because the window opens when
// the last byte has left; and the command after it reads its own 6, not a
// late one meant for the command before.

#include "EmulatorProcess.h"
#include "ScratchFolder.h"
#include "commands/display/ClearScreen.h"
#include "commands/image/DisplayImage.h"
#include "commands/transfer/FileTransfer.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel::test {
namespace {

const std::string kAcked = "\r\n> Command Acknowledged";
const std::string kCleared = "Erase Screen: 126,71,69 : 3 bytes written" + kAcked;

EmulatorProcess::Options pacedLine(bool tcp, long baud)
{
    EmulatorProcess::Options options;
    options.paced(baud);
    if (tcp)
        options.overTcp();
    return options;
}

RgbImage shaded(int w, int h)
{
    RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 99});
    return img;
}

struct PictureCase {
    bool tcp;
    int depth;
    // 64 x 64 at 115200 baud: 8,204 bytes (0.71 s) at 16 bits; 12,300 bytes
    // and 64 pauses (1.13 s) at 24.
    std::size_t bytes;
};

std::string name(const ::testing::TestParamInfo<PictureCase>& info)
{
    return std::string(info.param.tcp ? "Socket" : "PseudoTerminal") +
           std::to_string(info.param.depth) + "Bits";
}

class PacedPictureE2E : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PacedPictureE2E, APictureLongerThanTheReplyWindowIsAcknowledgedAndTheNextCommandGetsItsOwn6)
{
    const PictureCase c = GetParam();
    EmulatorProcess emu(pacedLine(c.tcp, 115200));
    ASSERT_TRUE(emu.ready()) << emu.error();

    EXPECT_EQ(displayImage(DisplayImageParams{10, 20, shaded(64, 64), c.depth}, emu.ctx()),
              Outcome::Done)
        << emu.op().status();
    EXPECT_EQ(emu.op().status(), "Display Image: 126, 68, 73, 10, 0, 20, 0, 64, 0, 64, ... : " +
                                     std::to_string(c.bytes) + " bytes written" + kAcked);

    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), kCleared);
}

INSTANTIATE_TEST_SUITE_P(Lines, PacedPictureE2E,
                         ::testing::Values(PictureCase{false, 16, 8204},
                                           PictureCase{true, 16, 8204},
                                           PictureCase{false, 24, 12300},
                                           PictureCase{true, 24, 12300}),
                         name);

class PacedTransferE2E : public ::testing::TestWithParam<bool> {};

// At 2400 baud a block of 200 data bytes is 0.84 s on the line: its
// acknowledgement comes after the reply window would have closed, had the
// window opened when the write returned.
TEST_P(PacedTransferE2E, BlocksLongerThanTheReplyWindowAreAcknowledgedBothWays)
{
    ScratchFolder card("tavrel-card-");
    ScratchFolder pc("tavrel-pc-");
    ScratchFolder back("tavrel-back-");
    Bytes data(450);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 13 + 7);
    const std::string file = pc.put("LOG.TXT", data);
    EmulatorProcess::Options options = pacedLine(GetParam(), 2400);
    EmulatorProcess emu(options.sd(card.path().string()));
    ASSERT_TRUE(emu.ready()) << emu.error();

    ASSERT_EQ(sendFileToSd({file}, emu.ctx()), Outcome::Done) << emu.op().status();
    EXPECT_EQ(emu.op().status(), "Sending file to SD..." + kAcked);
    EXPECT_EQ(card.read("LOG.TXT"), std::string(data.begin(), data.end()));
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), kCleared);

    ASSERT_EQ(getFileFromSd({(back.path() / "LOG.TXT").string()}, emu.ctx()), Outcome::Done);
    EXPECT_EQ(back.read("LOG.TXT"), std::string(data.begin(), data.end()));
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(), kCleared);
}

INSTANTIATE_TEST_SUITE_P(Lines, PacedTransferE2E, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Socket" : "PseudoTerminal");
                         });

} // namespace
} // namespace tavrel::test
