/*
 * Gives the test process runtime and data folders of its own, and finds and ends the emulator that
 * listens inside them. A gtest environment, registered while statics are initialised, makes the
 * folder before the first test and removes it after the last. The path is kept in g_root, so the
 * address and card functions give usable paths only after SetUp. Stopping goes from the link's
 * socket to the listener's pid, then to signals and polling of /proc.
 */
#include "UserFolders.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tavrel::test {

namespace fs = std::filesystem;

namespace {

std::string g_root;

class UserFoldersEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so afterwards pattern is the real path.
        std::string pattern = (fs::temp_directory_path() / "tavrel-e2e-user-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        g_root = pattern;
        fs::create_directories(g_root + "/runtime");
        fs::permissions(g_root + "/runtime", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", (g_root + "/runtime").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), 1);
        // An emulator started with its window shows it off screen.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    void TearDown() override
    {
        // The pid is found through the socket under g_root, so this must come before the folder is
        // removed.
        stopLastingEmulator();
        std::error_code ec;
        fs::remove_all(g_root, ec);
    }
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);

} // namespace

bool processEnded(long pid)
{
    // For a process that is gone the file does not open, the loop is skipped and the answer is
    // true.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("State:", 0) == 0)
            return line.find('Z') != std::string::npos;
    }
    return true;
}

std::string userLinkAddress()
{
    return g_root + "/runtime/tavrel/emulator";
}

std::string userCardFolder()
{
    return g_root + "/data/tavrel/card";
}

long lastingEmulatorPid()
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = userLinkAddress();
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    long pid = -1;
    ucred peer{};
    socklen_t len = sizeof peer;
    // The kernel names the listening process even when it refuses this client.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0)
        pid = peer.pid;
    ::close(fd);
    return pid;
}

void stopLastingEmulator()
{
    const long pid = lastingEmulatorPid();
    // kill() takes 0 and -1 as groups of processes, so neither may reach it.
    if (pid <= 0)
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // 500 polls of 10 ms give it about 5 s before SIGKILL.
    for (int i = 0; i < 500 && !processEnded(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!processEnded(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace tavrel::test
