// tavrel-cli against the module emulator: the same output and exit status a
// script sees.

#include "EmulatorProcess.h"
#include "RunProgram.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

// What clear-screen prints on success, compared whole, so any additional output fails the tests
// that use it.
const char* const kAcknowledged = "Erase Screen: 126,71,69 : 3 bytes written\n"
                                  "> Command Acknowledged\n";

TEST(CliE2E, clearScreenOnTheEmulatorsTerminalClearsItsScreen)
{
    EmulatorProcess emu(EmulatorProcess::Options().withScreenshot());
    ASSERT_TRUE(emu.ready()) << emu.error();
    // Background blue ('~', 'G', 'B', 0, 0, 255) and a white pixel at 5, 5
    // ('~', 'D', 'S'), then the terminal is left to tavrel-cli.
    for (const Bytes& packet : {Bytes{126, 71, 66, 0, 0, 255}, Bytes{126, 68, 83, 5, 0, 5, 0}}) {
        ASSERT_EQ(emu.port().write(packet.data(), static_cast<int>(packet.size())),
                  static_cast<int>(packet.size()));
        // Reading each answer before the next packet shows that the module took the command (6 is
        // ACK) and leaves no stray byte on the line for tavrel-cli to read as its own answer.
        std::uint8_t status = 0;
        ASSERT_EQ(emu.port().read(&status, 1), 1);
        ASSERT_EQ(status, 6);
    }
    // The fixture holds the terminal exclusively, so tavrel-cli could not open it before this.
    emu.closePort();

    // The comment and the empty line must add nothing to the output, which is compared with that
    // of a single command.
    const ProgramResult r = runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "--script", "-"},
                                       "# the whole screen in the background colour\n\n"
                                       "clear-screen\n");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.out, kAcknowledged);

    const std::string png = emu.screenshot();
    ASSERT_FALSE(png.empty());
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(320, 240));
    // The point at 5, 5 was white before, so blue there shows that the screen was really cleared;
    // the corners show that the clear reaches the edges.
    for (const QPoint p : {QPoint(5, 5), QPoint(0, 0), QPoint(319, 239)})
        EXPECT_EQ(image.pixel(p), qRgb(0, 0, 255)) << p.x() << "," << p.y();
}

// There is no fixture and no --port here, so the acknowledgement has to come from an emulator that
// the program finds or starts by itself.
TEST(CliE2E, theDefaultPortStartsAHeadlessEmulatorForTheRun)
{
    const ProgramResult r = runProgram(TAVREL_CLI, {"clear-screen"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.out, kAcknowledged);
}

TEST(CliE2E, aSilentModuleIsExitStatusThree)
{
    EmulatorProcess emu(EmulatorProcess::Options().fault("silent").withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    const ProgramResult r = runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "clear-screen"});
    EXPECT_EQ(r.exitStatus, 3);
    // The bytes are logged although no answer comes, and the verdict goes to standard output like
    // an acknowledgement, so a script must tell the two apart by status or text.
    EXPECT_EQ(r.out, "Erase Screen: 126,71,69 : 3 bytes written\n> No response!\n");
}

TEST(CliE2E, aScriptThatCannotBeReadOrNeverEndsItsLineIsRefused)
{
    // Status 1 is for a script that cannot be read, 2 for one whose content is refused. The limit
    // of 1048576 bytes is 1024 * 1024.
    const struct {
        const char* script;
        int exit;
        const char* said;
    } cases[] = {
        {"/", 1, "tavrel-cli: cannot read the script /: it is a folder"},
        // one endless line: refused after 1 MiB, not held whole
        {"/dev/zero", 2, "line 1: the line is longer than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = runProgram(TAVREL_CLI, {"--script", c.script});
        EXPECT_EQ(r.exitStatus, c.exit) << c.script << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.script;
        // Only part of the error text is looked for, so what surrounds it may vary.
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.script << ": " << r.err;
    }
}

} // namespace
} // namespace tavrel::test
