// The "emulator" port is this user's lasting module: runs of tavrel-cli and
// the console's Open Port attach to the same emulator, which keeps its screen
// and card between them; "emulator:new" is a module of one run.

#include "RecordingOperator.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "UserFolders.h"
#include "commands/sd/SdFileCommands.h"
#include "commands/sd/ViewDirectory.h"
#include "emulatorlink/EmulatorPort.h"
#include "link/SerialLink.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// The pixel at 10,10 is asked for with each coordinate as two bytes, low one first. The reply is a
// 6 followed by red, green and blue.
const char* const kRedAt10 = "Read Pixel: 126,71,82,10,0,10,0,: 7 bytes written\n"
                             "> Foreground color set to 24-bit color response: 6, 255, 0, 0\n";

class LastingEmulatorE2E : public testing::Test {
protected:
    // Stopped before each test so that an emulator already running cannot lend its screen or open
    // files, and again afterwards so that none outlives the test.
    void SetUp() override { stopLastingEmulator(); }
    void TearDown() override { stopLastingEmulator(); }

    std::string scratchFile(const std::string& name, const std::string& text)
    {
        // The path returned goes into the scripts as it stands, as the argument of sd-send.
        return m_folder.put(name, text);
    }

    ScratchFolder m_folder{"tavrel-lasting-"};
};

TEST_F(LastingEmulatorE2E, twoCommandLineRunsShareTheScreenAndTheCard)
{
    const std::string file = scratchFile("NOTE.TXT", "kept\n");
    // The script name "-" makes the program take its commands from standard input, which is the
    // last argument here.
    ProgramResult r = runProgram(TAVREL_CLI, {"--port", "emulator", "--script", "-"},
                                 "set-foreground 255 0 0\nset-pixel 10 10\nsd-send " + file + "\n");
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    // Kept to compare after the second run; with no emulator running this would be -1.
    const long pid = lastingEmulatorPid();
    ASSERT_GT(pid, 0) << "the run left no emulator behind";

    // The foreground is changed to blue before the pixel is read, so a red answer can only come
    // from the screen and not from a colour setting left by the first run.
    r = runProgram(TAVREL_CLI, {"--port", "emulator", "--script", "-"},
                   "set-foreground 0 0 255\nread-pixel 10 10\nsd-dir\n");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(kRedAt10), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NOTE.TXT"), std::string::npos) << r.out;
    // The same process served both runs, rather than a new one that found the card again.
    EXPECT_EQ(lastingEmulatorPid(), pid);
    // The card lives in the user's data folder.
    EXPECT_TRUE(fs::exists(userCardFolder() + "/NOTE.TXT"));
    fs::remove(file);
}

TEST_F(LastingEmulatorE2E, eachRunOnANewEmulatorStartsBlankAndLeavesNothingRunning)
{
    const std::string file = scratchFile("ONCE.TXT", "gone\n");
    for (int run = 0; run < 2; ++run) {
        // Reading the pixel and listing the card come before drawing and sending. In the second
        // run they would therefore show anything the first had left behind.
        const ProgramResult r =
            runProgram(TAVREL_CLI, {"--port", "emulator:new", "--script", "-"},
                       "read-pixel 10 10\nset-foreground 255 0 0\nset-pixel 10 10\nsd-dir\n"
                       "sd-send " +
                           file + "\n");
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("response: 6, 0, 0, 0\n"), std::string::npos)
            << "run " << run << r.out;
        EXPECT_EQ(r.out.find("ONCE.TXT"), std::string::npos) << "run " << run << r.out;
    }
    EXPECT_EQ(lastingEmulatorPid(), -1);
    // No other test here sends ONCE.TXT, so finding it in the user's card folder would mean that a
    // one-run module had written there.
    EXPECT_FALSE(fs::exists(userCardFolder() + "/ONCE.TXT"));
    fs::remove(file);
}

TEST_F(LastingEmulatorE2E, closePortAndOpenPortKeepTheCardAndItsOpenFile)
{
    // The window's own port handling; the emulator it starts shows its window
    // (off screen here).
    SteadyClock clock;
    RecordingOperator op;
    SerialLink link(openPort);
    link.setTexts("emulator", "115200");
    ASSERT_TRUE(link.openAndReport(op)) << op.status();
    // Built only after the port has opened, since it takes the port that the link holds at this
    // moment.
    CommandContext ctx{link.port(), clock, op};
    ASSERT_EQ(openFileToWrite({"LOG.TXT"}, ctx), Outcome::Done) << op.status();
    ASSERT_EQ(writeToFile({"first "}, ctx), Outcome::Done) << op.status();
    // LOG.TXT is deliberately still open on the module. The next write names no file and can
    // succeed only if the module kept it open.
    link.CloseComPort(op);
    EXPECT_EQ(op.status(), "Serial Port Closed.");

    // A new open is a new port object: the context must name it.
    ASSERT_TRUE(link.openAndReport(op)) << op.status();
    CommandContext again{link.port(), clock, op};
    EXPECT_EQ(writeToFile({"second"}, again), Outcome::Done) << op.status();
    // Closed before the card's folder is read from disk below.
    EXPECT_EQ(closeFile(again), Outcome::Done) << op.status();
    link.CloseComPort(op);

    std::ifstream card(userCardFolder() + "/LOG.TXT");
    // A missing file leaves the stream failed and the text empty, so the comparison below reports
    // it.
    const std::string text((std::istreambuf_iterator<char>(card)), {});
    EXPECT_EQ(text, "first second");
}

TEST_F(LastingEmulatorE2E, aSecondClientIsRefusedWhileOneIsAttached)
{
    OpenError error;
    // Must stay alive until the end of the test: the second attach is refused because this one
    // still holds the emulator.
    std::unique_ptr<EmulatorPort> first =
        EmulatorPort::attachProgram(TAVREL_EMULATOR, "115200", true, error);
    ASSERT_NE(first, nullptr) << error.cause;
    EXPECT_FALSE(first->startedItsWindow()) << "started without its window";

    std::unique_ptr<EmulatorPort> second =
        EmulatorPort::attachProgram(TAVREL_EMULATOR, "115200", true, error);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(openErrorText(error), "Error Creating Com Port Interface.\r\n"
                                    "The port is in use by another program.");
    // The refusal came from the emulator already running, whose process is still the first
    // client's.
    EXPECT_EQ(lastingEmulatorPid(), first->pid()) << "a second emulator was started";
}

} // namespace
} // namespace tavrel::test
