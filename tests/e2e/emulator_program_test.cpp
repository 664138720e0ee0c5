// tavrel-emulator as a program: its options, its TCP line, its link, and a
// clean end on a signal.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "UserFolders.h"
#include "commands/display/ClearScreen.h"
#include "emulatorlink/ChildProcess.h"
#include "serial/TcpPort.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// Looks only at the direct children of the folder, and throws if the folder does not exist. rfind
// with position 0 is a prefix test, so a name with "tavrel-sd-" further in does not count, and
// neither does a plain file with the prefix.
int cardFolders(const fs::path& folder)
{
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        n += entry.is_directory() && entry.path().filename().string().rfind("tavrel-sd-", 0) == 0;
    return n;
}

TEST(EmulatorProgramE2E, badOptionsAreRefusedWithAMessageAndStatusOne)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--headless"},             // no line chosen
                                               {"--pty", "--tcp", "4000"}, // two lines
                                               {"--pty", "--fault", "sideways"},
                                               {"--pty", "--fault", "slow=abc"},
                                               {"--pty", "--baud", "0"},
                                               {"--tcp", "host:99999"},
                                               {"--pty", "--screenshot"}}) {
        const ProgramResult r = runProgram(emulatorProgram(), args);
        EXPECT_EQ(r.exitStatus, 1) << args.front() << " " << args.back();
        // The message belongs on standard error alone. Standard output must stay empty, because
        // whoever starts the emulator reads its address from the first line there.
        EXPECT_NE(r.err.find("tavrel-emulator: "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    const ProgramResult help = runProgram(emulatorProgram(), {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("--fault MODE"), std::string::npos);
}

TEST(EmulatorProgramE2E, aTerminationSignalWritesTheScreenshotAndRemovesTheCardFolder)
{
    // The pid in the name keeps test processes running at the same time apart, so the folder
    // counts below see only this test's emulator.
    const fs::path scratch =
        fs::temp_directory_path() / ("tavrel-e2e-tmp-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // The emulator makes its temporary card folder under TMPDIR.
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied at once, because the setenv that follows may invalidate the pointer getenv returned.
    // After that oldTmp serves only to tell unset from set.
    const std::string saved = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", scratch.c_str(), 1);
    const std::string png = (scratch / "exit.png").string();
    {
        // The emulator has to start while TMPDIR still names the scratch folder, since a child
        // takes its environment when it is started.
        EmulatorProcess emu(EmulatorProcess::Options().args({"--screenshot", png}));
        // Put back before the first assertion, which would leave the test on failure and hand the
        // changed TMPDIR to later tests. A variable that was unset is removed again, not set to an
        // empty text.
        oldTmp ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
        ASSERT_TRUE(emu.ready()) << emu.error();
        // Seeing one folder now is what gives the later count of 0 its meaning: without it, an
        // emulator that never made a folder would pass.
        EXPECT_EQ(cardFolders(scratch), 1);
        emu.stop(); // SIGTERM
    }
    EXPECT_TRUE(fs::exists(png));
    EXPECT_EQ(cardFolders(scratch), 0);
    fs::remove_all(scratch);
}

TEST(EmulatorProgramE2E, theLinkPointsAtTheTerminalWhileTheEmulatorRuns)
{
    const fs::path link =
        fs::temp_directory_path() / ("tavrel-e2e-link-" + std::to_string(::getpid()));
    {
        EmulatorProcess emu(EmulatorProcess::Options().args({"--link", link.string()}));
        ASSERT_TRUE(emu.ready()) << emu.error();
        EXPECT_EQ(fs::read_symlink(link).string(), emu.ptyPath());
    }
    // is_symlink does not follow the link, so a leftover that points at a vanished terminal is
    // still found; fs::exists would report such a link as missing.
    EXPECT_FALSE(fs::is_symlink(link));
}

// The Start menu's entry pressed again: the running emulator's window comes
// forward and the second start ends quietly; one without a window is said,
// with how it ends.
TEST(EmulatorProgramE2E, aSecondStartOnTheSameLinkHandsOverToTheRunningEmulator)
{
    const fs::path scratch =
        fs::temp_directory_path() / ("tavrel-e2e-second-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0); // the window needs no screen
    const std::string local = (scratch / "link").string();
    const std::string card = (scratch / "card").string();
    fs::create_directories(card);
    // Both rounds use the same link path and card folder, so the first emulator must be stopped at
    // the end of its round before the next one can start as the first on that link.
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        std::vector<std::string> first{"--local", local, "--sd", card};
        if (!windowed)
            first.push_back("--headless");
        std::string error;
        auto running = ChildProcess::start(emulatorProgram(), first, error);
        ASSERT_TRUE(running) << error;
        std::string address;
        // Waiting for the address line makes sure the first emulator is serving before the second
        // starts; otherwise the two could race for the link.
        ASSERT_TRUE(running->readFirstLine(10000, address, error)) << error;

        const ProgramResult second = runProgram(emulatorProgram(), {"--local", local});
        EXPECT_TRUE(second.out.empty()) << second.out; // no address of its own
        if (windowed) {
            EXPECT_EQ(second.exitStatus, 0) << second.err;
            EXPECT_EQ(second.err, "");
        } else {
            EXPECT_EQ(second.exitStatus, 1);
            EXPECT_NE(second.err.find("without a window"), std::string::npos) << second.err;
            EXPECT_NE(second.err.find("tavrel-cli --port emulator emulator-stop"),
                      std::string::npos);
        }
        EXPECT_TRUE(running->running()) << "the first one still serves";
        running->stop();
    }
    fs::remove_all(scratch);
}

// Port 0 lets the system pick a free port, so the real number is known only from the line the
// emulator prints, and the clients connect to that address.
TEST(EmulatorProgramE2E, overTcpOneClientAtATimeIsServedAndTheNextAfterIt)
{
    std::string error;
    std::unique_ptr<ChildProcess> child =
        ChildProcess::start(emulatorProgram(), {"--tcp", "127.0.0.1:0", "--headless"}, error);
    ASSERT_NE(child, nullptr) << error;
    std::string address;
    ASSERT_TRUE(child->readFirstLine(5000, address, error)) << error;
    EXPECT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
    // The port is destroyed at the end of each pass, so client 1 connects after client 0 has
    // closed its side, while the same child goes on serving.
    for (int client = 0; client < 2; ++client) {
        OpenError openError;
        std::unique_ptr<TcpPort> port = TcpPort::open("socket://" + address, "115200", openError);
        ASSERT_NE(port, nullptr) << openError.cause;
        SteadyClock clock;
        RecordingOperator op;
        CommandContext ctx{*port, clock, op};
        EXPECT_EQ(clearScreen(ctx), Outcome::Done) << "client " << client << ": " << op.status();
    }
}

} // namespace
} // namespace tavrel::test

// Starts the emulator through a shell that exits at once, then polls until the emulator has ended.
// It is a grandchild, so waitpid cannot be used on it from here, and the pid the shell prints is
// the only handle.
TEST(EmulatorProgramE2E, anEmulatorWhoseParentIsGoneEndsByItself)
{
    // A shell starts the emulator as its console would, then ends without closing it.
    const std::string out = ::testing::TempDir() + "tavrel_orphan_emulator.txt";
    // $$ is the shell's own pid, the parent to watch, and $! is the pid of the job just put in the
    // background. The emulator's output goes to the file, so the pipe carries nothing but that
    // pid.
    const std::string command =
        std::string(TAVREL_EMULATOR) + " --pty --headless --parent $$ >" + out + " 2>&1 & echo $!";
    std::FILE* shell = ::popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    long pid = 0;
    ASSERT_EQ(std::fscanf(shell, "%ld", &pid), 1);
    ::pclose(shell);
    bool ended = false;
    // At most 100 waits of 50 ms, about 5 s, and the loop leaves as soon as the process has ended.
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = tavrel::test::processEnded(pid);
        if (!ended)
            ::usleep(50 * 1000);
    }
    EXPECT_TRUE(ended);
    // A failed test must not leave the emulator running behind it.
    if (!ended)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    std::string first;
    std::getline(std::ifstream(out), first);
    // Without this check an emulator that refused to start would also count as ended, and the test
    // would pass for the wrong reason.
    EXPECT_EQ(first.rfind("/dev/", 0), 0u) << first; // it did start and serve
    std::remove(out.c_str());
}
