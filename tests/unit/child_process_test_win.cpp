// The console's helper programs on Windows: started from an argument list
// that reaches them unchanged, their first line read from a pipe, their end
// told in plain words, and a program of one run ended with its owner.
#include "emulatorlink/ChildProcess.h"
#include "emulatorlink/ExecutableFolder.h"

#include "files/WidePath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <windows.h>

namespace tavrel::test {
namespace {

std::string helper()
{
    return ownExecutableFolder() + "\\tavrel_test_child.exe";
}

TEST(ChildProcessWin, argumentsReachTheProgramUnchangedAndItsFirstLineIsRead)
{
    const std::vector<std::string> args{"plain",
                                        "two words",
                                        "",
                                        "say \"hi\"",
                                        "ends in a backslash\\",
                                        "C:\\a folder\\",
                                        "back\\\\slashes \\\"quoted\\\"",
                                        "\xc3\xbcml\xc3\xa4ut \xe2\x82\xac"};
    std::string expected;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            expected += '|';
        expected += args[i];
    }
    std::vector<std::string> all{"print"};
    all.insert(all.end(), args.begin(), args.end());

    std::string error, line;
    std::unique_ptr<ChildProcess> child = ChildProcess::start(helper(), all, error);
    ASSERT_TRUE(child) << error;
    ASSERT_TRUE(child->readFirstLine(10000, line, error)) << error;
    EXPECT_EQ(line, expected);
    EXPECT_TRUE(child->running());
    EXPECT_GT(child->pid(), 0);
    child->stop();
    EXPECT_FALSE(child->running());
}

TEST(ChildProcessWin, aProgramThatDoesNotExistGivesItsNameAndTheCause)
{
    const std::string missing = ownExecutableFolder() + "\\no-such-program.exe";
    std::string error;
    EXPECT_FALSE(ChildProcess::start(missing, {}, error));
    EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), missing.size() + 2) << error;
    error.clear();
    EXPECT_FALSE(ChildProcess::startDetached(missing, {}, {}, error));
    EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;
}

TEST(ChildProcessWin, aProgramThatEndsBeforeItsLineSaysHowItEnded)
{
    std::string error, line;
    std::unique_ptr<ChildProcess> child = ChildProcess::start(helper(), {"exit"}, error);
    ASSERT_TRUE(child) << error;
    EXPECT_FALSE(child->readFirstLine(10000, line, error));
    EXPECT_EQ(error, "it ended before it was ready (exit status 7).");
    EXPECT_FALSE(child->running());
}

TEST(ChildProcessWin, aDetachedProgramWritesItsErrorsToTheLog)
{
    char folder[MAX_PATH];
    ASSERT_GT(::GetTempPathA(MAX_PATH, folder), 0u);
    const std::string log = std::string(folder) + "tavrel-child-test.log";
    std::string error, line;
    std::unique_ptr<ChildProcess> child =
        ChildProcess::startDetached(helper(), {"log"}, log, error);
    ASSERT_TRUE(child) << error;
    ASSERT_TRUE(child->readFirstLine(10000, line, error)) << error;
    EXPECT_EQ(line, "ready");
    EXPECT_FALSE(child->running()); // not this process's child to watch
    child.reset();
    // The program ends by itself; its log is complete once it has.
    std::string text;
    for (int i = 0; i < 500 && text.find('\n') == std::string::npos; ++i) {
        ::Sleep(10);
        std::ifstream in(log);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    EXPECT_EQ(text.substr(0, 10), "to the log");
    ::DeleteFileA(log.c_str());
}

TEST(ChildProcessWin, aProgramOfOneRunEndsWhenItsOwnerEndsWithoutStoppingIt)
{
    // The helper starts a program of its own and ends abruptly: no destructor
    // stops that program, only the job it was put in.
    std::string error, line;
    std::unique_ptr<ChildProcess> owner = ChildProcess::start(helper(), {"own-child"}, error);
    ASSERT_TRUE(owner) << error;
    ASSERT_TRUE(owner->readFirstLine(10000, line, error)) << error;
    const DWORD grandchild = static_cast<DWORD>(std::stoul(line));
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, grandchild);
    if (!process)
        return; // already gone
    EXPECT_EQ(::WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    ::CloseHandle(process);
}

} // namespace
} // namespace tavrel::test
