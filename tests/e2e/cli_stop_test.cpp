// tavrel-cli stopped by a signal in the middle of a transfer from the card:
// the PC file stays as it was, no temporary file is left, the exit status
// names the signal, and the module takes the next command.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tavrel::test {
namespace {

// Waits for `done` to hold, checking every 20 ms, at most timeoutMs.
template <typename Condition> bool waitFor(Condition done, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Starts a program with its outputs on /dev/null; its process id, or -1.
pid_t spawnQuiet(const std::vector<std::string>& argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when it did not end within timeoutMs (it is then killed).
int waitExit(pid_t pid, int timeoutMs)
{
    int status = 0;
    const bool ended = waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Interruption {
    int signal;
    int exitStatus;
};

class CliStopE2E : public ::testing::TestWithParam<Interruption> {};

TEST_P(CliStopE2E, sdGetInterruptedLeavesTheTargetAndNoTemporaryFile)
{
    ScratchFolder card("tavrel-card-");
    card.put("BIG.DAT", std::string(40000, 'n'));
    // At 9600 baud the 40,000 bytes take some 40 s: the signal comes long before the end.
    EmulatorProcess emu(
        EmulatorProcess::Options().sd(card.path().string()).args({"--baud", "9600"}).withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();

    ScratchFolder pc("tavrel-pc-");
    const std::string target = pc.put("BIG.DAT", std::string("what was there"));
    const std::string trace =
        (card.path().parent_path() / ("trace-" + std::to_string(::getpid()))).string();
    const pid_t cli =
        spawnQuiet({TAVREL_CLI, "--port", emu.ptyPath(), "--trace", trace, "sd-get", target});
    ASSERT_GT(cli, 0);
    // The transfer is under way once its temporary file is beside the target
    // and the module has said the file's size (a stop ends even the wait for
    // that answer at once, so the signal waits for it).
    const auto traced = [&trace] {
        std::ifstream now(trace);
        std::stringstream text;
        text << now.rdbuf();
        return text.str();
    };
    const bool started = waitFor(
        [&] {
            return pc.names().size() == 2 &&
                   traced().find(" RX 40 9C 00 00   ") != std::string::npos;
        },
        15000);
    ::kill(cli, GetParam().signal);
    const int status = waitExit(cli, 15000);
    ASSERT_TRUE(started);

    EXPECT_EQ(status, GetParam().exitStatus);
    EXPECT_EQ(pc.names(), std::vector<std::string>{"BIG.DAT"});
    EXPECT_EQ(pc.read("BIG.DAT"), "what was there");

    std::ifstream in(trace);
    std::stringstream lines;
    lines << in.rdbuf();
    std::remove(trace.c_str());
    EXPECT_EQ(lines.str().rfind("+0.0", 0), 0u) << lines.str();
    EXPECT_NE(lines.str().find(" TX 7E 53 46 42 49 47 2E 44 41 54 00"), std::string::npos);
    EXPECT_NE(lines.str().find(" RX 06   "), std::string::npos);
    EXPECT_NE(lines.str().find(" RX 40 9C 00 00   "), std::string::npos); // 40,000

    // The module gave up the transfer and takes the next command.
    const ProgramResult next = runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "clear-screen"});
    EXPECT_EQ(next.exitStatus, 0) << next.out << next.err;
}

TEST_P(CliStopE2E, monitorInterruptedEndsWithACompleteRecord)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    ScratchFolder pc("tavrel-pc-");
    const std::string csv = (pc.path() / "record.csv").string();
    const pid_t cli = spawnQuiet({TAVREL_CLI, "--port", emu.ptyPath(), "monitor", "--adc", "1,3",
                                  "--interval", "10ms", "--seconds", "60", "--csv", csv});
    ASSERT_GT(cli, 0);
    const auto rows = [&] {
        std::ifstream in(csv);
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            ++n;
        return n;
    };
    const bool started = waitFor([&] { return rows() > 5; }, 15000);
    ::kill(cli, GetParam().signal);
    const int status = waitExit(cli, 15000);
    ASSERT_TRUE(started);

    EXPECT_EQ(status, GetParam().exitStatus);
    const std::string text = pc.read("record.csv");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last row is whole";
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "time,seconds,adc1,adc3");
    while (std::getline(lines, line))
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 3) << line;
}

INSTANTIATE_TEST_SUITE_P(Signals, CliStopE2E,
                         ::testing::Values(Interruption{SIGINT, 130}, Interruption{SIGTERM, 143}),
                         [](const auto& info) {
                             return std::string(info.param.signal == SIGINT ? "SIGINT" : "SIGTERM");
                         });

} // namespace
} // namespace tavrel::test
