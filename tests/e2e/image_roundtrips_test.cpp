// Pictures sent to the module emulator over a real pseudo-terminal, by the
// console's own procedure and by tavrel-cli, and read back from its screen.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "commands/display/ClearScreen.h"
#include "commands/image/DisplayImage.h"
#include "image/Bmp.h"
#include "image/Fitting.h"
#include "image/ImageDataFile.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>

namespace tavrel::test {
namespace {

// Something like a photograph: smooth shading, edges and fine detail, so a
// wrong order, offset or bit shows.
RgbImage photograph(int w, int h)
{
    // Both sides must be at least 2, since the shading divides by w - 1 and h - 1.
    RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from a point a third across and halfway down, which makes rings about 57
            // pixels apart (2 pi times 9). The sine is scaled to 0..255, so the cast to a byte
            // cannot overflow.
            const double r = std::hypot(x - w / 3.0, y - h / 2.0);
            const auto wave = static_cast<std::uint8_t>(127.5 + 127.5 * std::sin(r / 9.0));
            // Red climbs from 0 at the left edge to 255 at the right, so a shifted column shows.
            // Blue is a board of 8 x 8 squares: 31 on the even ones, and on the odd ones a ramp
            // falling from 255 in the top row to 0 in the bottom one.
            img.setPixel(
                x, y,
                {static_cast<std::uint8_t>(x * 255 / (w - 1)), wave,
                 static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) ? 255 - y * 255 / (h - 1) : 31)});
        }
    return img;
}

// The module keeps 5 bits of red, 6 of green and 5 of blue.
struct Kept {
    int r, g, b;
    bool operator==(const Kept&) const = default;
};
Kept kept(int r, int g, int b)
{
    // Dropping the low bits makes colours the module cannot tell apart compare equal: red 200 and
    // 207 both become 25, while 208 becomes 26.
    return {r >> 3, g >> 2, b >> 3};
}
Kept kept(Rgb c)
{
    return kept(c.red, c.green, c.blue);
}
// QImage::pixel() gives a packed QRgb and RgbImage an Rgb; the two overloads bring both to the
// same form.
Kept kept(QRgb c)
{
    return kept(qRed(c), qGreen(c), qBlue(c));
}

// Compares the screen with the picture placed at (x0, y0) over what was there
// before; returns the number of pixels that differ.
int differences(const QImage& before, const QImage& after, const RgbImage& picture, int x0, int y0)
{
    // Both screens must be 320 x 240 before this is called, because the loops read every pixel of
    // that area without checking.
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // Screen coordinates are turned into picture coordinates here. Parts of the picture
            // beyond the screen are never visited, so clipping needs no case of its own.
            const bool inside = picture.contains(x - x0, y - y0);
            const Kept want =
                inside ? kept(picture.pixel(x - x0, y - y0)) : kept(before.pixel(x, y));
            // The count goes up only on a mismatch and covers all of them, but only the first five
            // are described, so a shifted picture does not flood the log.
            if (kept(after.pixel(x, y)) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y
                              << (inside ? " of the picture" : " outside it");
        }
    return wrong;
}

QImage screen(EmulatorProcess& emu)
{
    // An empty path gives a null image of size 0 x 0. Callers assert the size first, so a failed
    // screenshot stops the test before any pixel is read.
    const std::string png = emu.screenshot();
    return png.empty() ? QImage()
                       : QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

struct Placement {
    // Bits per pixel, 16 or 24; divided by 8 it gives the bytes each pixel takes on the line.
    int depth;
    int x, y;
    ResizeOption fit;
};

class ImageE2E : public ::testing::TestWithParam<Placement> {};

TEST_P(ImageE2E, PictureAppearsWhereItWasPlacedClippedAtTheEdges)
{
    const Placement p = GetParam();
    EmulatorProcess emu(EmulatorProcess::Options().withScreenshot());
    ASSERT_TRUE(emu.ready()) << emu.error();
    ASSERT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    // Taken after the clear and before the picture, so pixels outside the picture are held against
    // what was really on the screen.
    const QImage before = screen(emu);
    ASSERT_EQ(before.size(), QSize(320, 240));

    const RgbImage fitted = fitImage(photograph(400, 300), p.fit, 200, 120);
    ASSERT_EQ(displayImage(DisplayImageParams{p.x, p.y, fitted, p.depth}, emu.ctx()), Outcome::Done)
        << emu.op().status();
    const std::size_t pixelBytes =
        static_cast<std::size_t>(fitted.width()) * fitted.height() * (p.depth / 8);
    // Positions and sizes appear low byte first: a width of 320 reads 64, 1. The text lists ten
    // numbers and then an ellipsis, so the high byte of the height is not shown.
    EXPECT_EQ(emu.op().status(), [&] {
        std::string head = "Display Image: 126, 68, 73, " + std::to_string(p.x & 255) + ", " +
                           std::to_string(p.x >> 8) + ", " + std::to_string(p.y & 255) + ", " +
                           std::to_string(p.y >> 8) + ", " + std::to_string(fitted.width() & 255) +
                           ", " + std::to_string(fitted.width() >> 8) + ", " +
                           std::to_string(fitted.height() & 255) + ", ... : ";
        // The total is the pixel bytes plus 12: 200 x 120 at 24 bits is 72000, reported as 72012.
        return head + std::to_string(12 + pixelBytes) + " bytes written\r\n> Command Acknowledged";
    }());

    const QImage after = screen(emu);
    ASSERT_EQ(after.size(), QSize(320, 240));
    EXPECT_EQ(differences(before, after, fitted, p.x, p.y), 0);
}

// At 250,190 only 70 columns and 50 rows of screen are left. At 130,70 a picture 200 wide would
// end at column 330, so its last ten columns are cut while its 120 rows fit.
INSTANTIATE_TEST_SUITE_P(SixteenAndTwentyFourBits, ImageE2E,
                         ::testing::Values(Placement{16, 0, 0, ResizeOption::Maximize},
                                           Placement{24, 0, 0, ResizeOption::Maximize},
                                           Placement{16, 250, 190, ResizeOption::NoResize},
                                           Placement{24, 130, 70, ResizeOption::ResizeTo}));

TEST(ImageCliE2E, DisplayImageFromAFileThroughTheCommandLine)
{
    // The pseudo-terminal is left for tavrel-cli to open through ptyPath(); the test sends nothing
    // itself.
    EmulatorProcess emu(EmulatorProcess::Options().withScreenshot().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    const std::string bmp = std::filesystem::temp_directory_path() /
                            ("tavrel_e2e_" + std::to_string(::getpid()) + ".bmp");
    const RgbImage picture = photograph(150, 100);
    ASSERT_TRUE(writeBmpFile(bmp, picture, 24).ok());

    const ProgramResult r =
        runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "display-image", bmp, "--at", "300", "200",
                                "--fit", "40x60", "--depth", "24"});
    // Removed before the checks, as the program has finished with it by now.
    std::filesystem::remove(bmp);
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    // 300 is sent as 44, 1 because 300 = 256 + 44. The total is 40 x 60 x 3 + 12 = 7212.
    EXPECT_EQ(r.out,
              "Display Image: 126, 68, 73, 44, 1, 200, 0, 40, 0, 60, ... : 7212 bytes written\n"
              "> Command Acknowledged\n");

    const QImage after = screen(emu);
    ASSERT_EQ(after.size(), QSize(320, 240));
    // The same fitting is repeated here to get the expected pixels. From 300,200 only 20 of its 40
    // columns and 40 of its 60 rows are on the screen.
    const RgbImage fitted = fitImage(picture, ResizeOption::ResizeTo, 40, 60);
    // The screen was black before: everything outside the picture still is.
    QImage before(320, 240, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so it must be filled.
    before.fill(Qt::black);
    EXPECT_EQ(differences(before, after, fitted, 300, 200), 0);
}

TEST(ImageCliE2E, ExportsNeedNoPortAndRefusalsSayWhy)
{
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tavrel_e2e_exports_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string bmp = (dir / "in.bmp").string();
    const RgbImage picture = photograph(640, 480);
    ASSERT_TRUE(writeBmpFile(bmp, picture, 24).ok());

    // The port named does not exist: the exports never open it.
    const std::string out = (dir / "out.dat").string();
    ProgramResult r = runProgram(
        TAVREL_CLI, {"--port", "/dev/null/none", "save-data", bmp, out, "--depth", "24"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "[message] Save to file complete.\n");
    // The read limit of 1 MiB leaves ample room: the file is 5 + 320 x 240 x 3 = 230405 bytes, as
    // the 640 x 480 picture is cut to the screen's size.
    EXPECT_EQ(readWholeFile(out, 1 << 20),
              imageDataFile(fitImage(picture, ResizeOption::NoResize), 24));

    const std::string shot = (dir / "out.bmp").string();
    // No port is named at all here. 640 x 480 has the screen's proportions, so the largest fit is
    // exactly 320 x 240.
    r = runProgram(TAVREL_CLI, {"save-bmp", bmp, shot, "--fit", "max", "--depth", "16"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    const auto back = readBmpFile(shot);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 320);
    EXPECT_EQ(back->height(), 240);

    struct Refusal {
        std::vector<std::string> args;
        // Expected standard output and error. This out is not the path in the local variable of
        // that name, which the argument lists below use.
        std::string out, err;
    };
    // Where an output is named it is the file already exported, so a refusal that touched it would
    // show in the size check after the loop. Width is held to 320 and height to 240, hence the
    // different limits in the messages.
    for (const Refusal& c : std::vector<Refusal>{
             {{"save-data", (dir / "none.png").string(), out},
              "[message] File not found or invalid format\n",
              "tavrel-cli: " + (dir / "none.png").string() + ": there is no such file\n"},
             {{"save-data", bmp, out, "--fit", "0x50"},
              "",
              "tavrel-cli: --fit: Enter an integer between 1 and 320.\n"},
             {{"save-data", bmp, out, "--fit", "100x241"},
              "",
              "tavrel-cli: --fit: Enter an integer between 1 and 240.\n"},
             {{"save-data", bmp, out, "--fit", "ax5"},
              "",
              "tavrel-cli: --fit: Enter an integer.\n"},
             {{"save-data", bmp, out, "--depth", "32"}, "", "tavrel-cli: --depth takes 16 or 24\n"},
             {{"save-data", bmp}, "", "tavrel-cli: needs FILE and OUT\n"}}) {
        r = runProgram(TAVREL_CLI, c.args);
        // A missing picture and a wrong argument both end with 2; only the missing picture also
        // prints a message on standard output.
        EXPECT_EQ(r.exitStatus, 2) << c.args.back();
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
    }
    // The export that did succeed is still whole.
    EXPECT_EQ(readWholeFile(out, 1 << 20)->size(), 5u + 320 * 240 * 3);
    fs::remove_all(dir);
}

} // namespace
} // namespace tavrel::test
