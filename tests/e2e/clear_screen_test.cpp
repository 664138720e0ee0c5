// The console's Clear Screen against the module emulator over a real
// pseudo-terminal, and the emulator's screen as it shows afterwards.

#include "EmulatorProcess.h"
#include "commands/display/ClearScreen.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

// Sends raw bytes and reads up to `count` answer bytes (for module state the
// console has no command for yet in these tests).
Bytes exchange(EmulatorProcess& emu, const Bytes& packet, int count)
{
    EXPECT_EQ(emu.port().write(packet.data(), static_cast<int>(packet.size())),
              static_cast<int>(packet.size()));
    Bytes answer(static_cast<std::size_t>(count));
    answer.resize(static_cast<std::size_t>(emu.port().read(answer.data(), count)));
    return answer;
}

TEST(ClearScreenE2E, acknowledgedWithTheLogLineAndTheVerdictOnTwoLines)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    EXPECT_EQ(emu.op().status(),
              "Erase Screen: 126,71,69 : 3 bytes written\r\n> Command Acknowledged");
}

TEST(ClearScreenE2E, fillsTheWholeScreenWithTheBackgroundColour)
{
    EmulatorProcess emu(EmulatorProcess::Options().withScreenshot());
    ASSERT_TRUE(emu.ready()) << emu.error();
    // Background 255, 0, 128 ('~', 'G', 'B', red, green, blue); a pixel drawn first
    // ('~', 'D', 'S', x, y) must be gone afterwards.
    ASSERT_EQ(exchange(emu, {126, 71, 66, 255, 0, 128}, 1), Bytes{6});
    ASSERT_EQ(exchange(emu, {126, 68, 83, 10, 0, 20, 0}, 1), Bytes{6});
    ASSERT_EQ(clearScreen(emu.ctx()), Outcome::Done);

    // What the module reports for a pixel is what the screenshot shows, everywhere.
    const Bytes pixel = exchange(emu, {126, 71, 82, 10, 0, 20, 0}, 4);
    ASSERT_EQ(pixel.size(), 4u);
    EXPECT_EQ(pixel[0], 6);
    EXPECT_GE(pixel[1], 248);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_GE(pixel[3], 128);
    EXPECT_LE(pixel[3], 132);

    const std::string png = emu.screenshot();
    ASSERT_FALSE(png.empty());
    QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(320, 240));
    const QRgb expected = qRgb(pixel[1], pixel[2], pixel[3]);
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 20), QPoint(319, 0), QPoint(0, 239),
                           QPoint(319, 239), QPoint(160, 120)})
        EXPECT_EQ(image.pixel(p), expected) << p.x() << "," << p.y();
    int other = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            other += image.pixel(x, y) != expected ? 1 : 0;
    EXPECT_EQ(other, 0);
}

TEST(ClearScreenE2E, servesTheNextClientAfterOneClosesTheTerminal)
{
    EmulatorProcess emu;
    ASSERT_TRUE(emu.ready()) << emu.error();
    for (int round = 0; round < 3; ++round) {
        OpenError error;
        std::unique_ptr<PosixPort> again = PosixPort::open(emu.ptyPath(), "115200", error);
        if (round == 0) {
            // The fixture's own port still holds the terminal for itself.
            EXPECT_EQ(again, nullptr);
            emu.closePort();
            continue;
        }
        ASSERT_NE(again, nullptr) << error.cause;
        RecordingOperator op;
        SteadyClock clock;
        CommandContext ctx{*again, clock, op};
        EXPECT_EQ(clearScreen(ctx), Outcome::Done) << "round " << round;
    }
}

} // namespace
} // namespace tavrel::test
