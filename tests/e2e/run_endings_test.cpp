// How a run of tavrel-cli ends when it is told to while it waits, and what
// the emulator leaves when it cannot start.

#include "EmulatorProcess.h"
#include "LiveRun.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tavrel::test {
namespace {

// A script read from standard input that waits for its next line ends at
// once on SIGTERM, with 143: the next line is never sent.
TEST(RunEndingsE2E, aScriptWaitingForItsNextLineEndsAtOnceOnSigterm)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    LiveRun run(TAVREL_CLI, {"--port", emu.ptyPath(), "--script", "-"});
    run.writeLine("clear-screen");
    ASSERT_TRUE(run.waitForOutput("> Command Acknowledged", 10000)) << run.out();
    ::kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.waitExit(5000), 143); // standard input still open
    run.writeLine("clear-screen");
    const ProgramResult r = run.finish(1000);
    EXPECT_EQ(r.out.find("Erase Screen", r.out.find("Erase Screen") + 1), std::string::npos)
        << r.out;
}

// Ctrl-C at a terminal goes to the foreground job's process group: the
// emulator of "emulator:new" is not in it, so only the console hears it, and
// the run ends with 130.
TEST(RunEndingsE2E, theEmulatorOfOneRunIsNotInTheTerminalsProcessGroup)
{
    LiveRun run(TAVREL_CLI, {"--port", "emulator:new", "--script", "-"}, true);
    run.writeLine("clear-screen");
    ASSERT_TRUE(run.waitForOutput("> Command Acknowledged", 10000)) << run.out();
    const std::string children =
        "/proc/" + std::to_string(run.pid()) + "/task/" + std::to_string(run.pid()) + "/children";
    long child = -1;
    std::ifstream(children) >> child;
    ASSERT_GT(child, 0) << "no emulator under " << children;
    EXPECT_NE(::getpgid(static_cast<pid_t>(child)), ::getpgid(run.pid()));

    ::kill(-run.pid(), SIGINT); // the whole foreground group, as the terminal does
    EXPECT_EQ(run.waitExit(5000), 130);
}

// --sd makes at most the last folder of its path: a mistyped parent is an error.
TEST(RunEndingsE2E, theEmulatorMakesNoParentFoldersForItsCard)
{
    const ScratchFolder folder("tavrel-sdparent-");
    const std::string card = folder.file("missing/card");
    const ProgramResult r =
        runProgram(emulatorProgram(), {"--pty", "--headless", "--sd", card}, {}, 5000);
    EXPECT_NE(r.exitStatus, 0);
    EXPECT_NE(r.err.find("--sd"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

} // namespace
} // namespace tavrel::test
