// tavrel-cli's card commands against the module emulator: the card listed as
// files, several files each way, and the screen captured as a picture.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// Runs one command with the port option put before its words and no standard input. The limit is
// 60 s instead of the default 20 s, because transfers and captures take longer than single
// commands.
ProgramResult cli(const EmulatorProcess& emu, std::vector<std::string> args)
{
    args.insert(args.begin(), {"--port", emu.ptyPath()});
    return runProgram(TAVREL_CLI, args, {}, 60000);
}

TEST(CliCardE2E, SeveralFilesGoToTheCardAndComeBackAndTheCardListsThem)
{
    ScratchFolder card("tavrel-card-");
    ScratchFolder pc("tavrel-pc-");
    EmulatorProcess emu(EmulatorProcess::Options().sd(card.path().string()).withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    const std::string a = pc.put("A.TXT", std::string("abc"));
    const std::string b = pc.put("B.TXT", std::string("hello"));
    // The card takes names of at most eight characters with an extension of three. TOOLONGNAME has
    // eleven, and HTML is an extension of four.
    const std::string longName = pc.put("TOOLONGNAME.TXT", std::string("x"));
    const std::string longExtension = pc.put("NOTES.HTML", std::string("y"));

    // Good and bad names alternate, so a program that sent files as it went would leave A.TXT on
    // the card before it met the first bad name. Both bad names must be reported, not just the
    // first.
    ProgramResult r = cli(emu, {"sd-send", a, longName, b, longExtension});
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_NE(r.err.find("TOOLONGNAME.TXT"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("NOTES.HTML"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Long file names are not supported!"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(card.path())) << "nothing is sent when any name is refused";

    r = cli(emu, {"sd-send", a, b});
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    r = cli(emu, {"sd-ls"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // One line a file, with a tab between name and size; 3 and 5 are the lengths of "abc" and
    // "hello".
    EXPECT_EQ(r.out, "A.TXT\t3\nB.TXT\t5\n");
    r = cli(emu, {"sd-ls", "--json"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "[{\"name\": \"A.TXT\", \"size\": 3}, {\"name\": \"B.TXT\", \"size\": 5}]\n");

    ScratchFolder back("tavrel-back-");
    r = cli(emu, {"sd-get", "--to", back.path().string(), "A.TXT", "B.TXT"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(fs::file_size(back.path() / "A.TXT"), 3u);
    EXPECT_EQ(fs::file_size(back.path() / "B.TXT"), 5u);

    // Status 3 is for a command that was tried and failed, here a file the card does not have.
    // Status 2 is for words refused as they stand: a path in place of a card name, no name at all,
    // an extra word, or a picture type that is not supported.
    const struct {
        std::vector<std::string> args;
        int exit;
    } refusals[] = {
        {{"sd-get", "--to", back.path().string(), "MISSING.TXT", "A.TXT"}, 3},
        {{"sd-get", "--to", back.path().string(), "../A.TXT"}, 2},
        {{"sd-get", "--to", back.path().string()}, 2},
        {{"sd-ls", "extra"}, 2},
        {{"capture", "out.jpg"}, 2},
    };
    for (const auto& c : refusals) {
        r = cli(emu, c.args);
        EXPECT_EQ(r.exitStatus, c.exit) << c.args.back() << ": " << r.err;
    }
    // A failed fetch must not leave an empty or partial file under the requested name.
    EXPECT_FALSE(fs::exists(back.path() / "MISSING.TXT"));
}

TEST(CliCardE2E, ACaptureWaitsForTheModuleAndEqualsTheDrawnScreen)
{
    ScratchFolder card("tavrel-card-");
    ScratchFolder pc("tavrel-pc-");
    // A print that takes 1.5 s, so the capture sees the file grow.
    EmulatorProcess emu(EmulatorProcess::Options()
                            .sd(card.path().string())
                            .withScreenshot()
                            .withoutPort()
                            .args({"--print-screen-ms", "1500"}));
    ASSERT_TRUE(emu.ready()) << emu.error();
    // Two colours, a filled and an outlined shape and some text, so that a shifted, flipped or
    // colour-swapped picture would differ from the screen.
    const std::string script = "set-foreground 255 0 0\n"
                               "draw-rectangle 10 10 100 50 --fill\n"
                               "set-foreground 10 200 90\n"
                               "draw-circle 200 120 60\n"
                               "print-text 20 200 \"Screen 1\"\n";
    ProgramResult r = runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "--script", "-"}, script);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;

    const std::string png = pc.file("shot.png");
    r = cli(emu, {"capture", png});
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_TRUE(fs::is_empty(card.path())) << "the card file is erased without --keep";
    // QImage's comparison also takes the pixel format into account, so both pictures are brought
    // to the same one first.
    const QImage shot = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    const QImage drawn =
        QImage(QString::fromStdString(emu.screenshot())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(320, 240));
    EXPECT_EQ(shot, drawn);
    // Two blank pictures would be equal as well; this point lies inside the filled red rectangle
    // and shows that the drawing is there.
    EXPECT_EQ(shot.pixel(50, 30), qRgb(255, 0, 0));

    const std::string bmp = pc.file("shot.bmp");
    // The first capture left the card empty, so the card file found below comes from this run.
    // Nothing was drawn in between, so the earlier screenshot still serves as the reference.
    r = cli(emu, {"capture", bmp, "--keep"});
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_TRUE(fs::exists(card.path() / "SCRN0000.BMP")) << "--keep leaves the card file";
    EXPECT_EQ(QImage(QString::fromStdString(bmp)).convertToFormat(QImage::Format_RGB32), drawn);
}

} // namespace
} // namespace tavrel::test
