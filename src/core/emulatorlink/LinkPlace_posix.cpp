/*
 * Finds or makes the folder that holds the emulator's link on a POSIX system, and guards the start
 * of the lasting emulator with a file lock. Lasting and fresh places both prefer the user's
 * runtime folder and fall back to the temporary one. A lasting place has a fixed name and is
 * checked on each call, while a fresh one gets a new random name. The lock file lies inside the
 * folder passed to take(), so that folder must exist first.
 */
#include "emulatorlink/LinkPlace.h"
#include "files/LeftoverFolders.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrel {

namespace {

constexpr const char* kLinkName = "emulator";

// A folder that this user owns and nobody else may enter: made with mode
// 0700 when missing; one that exists must already be so (and not a link).
bool ensurePrivateFolder(const std::string& folder, std::string& error)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "Cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link to a good folder still fails the S_ISDIR
    // test below.
    if (::lstat(folder.c_str(), &st) != 0) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    // The mask 077 picks the group and other bits: 0700 gives 0 and passes, 0750 gives 050 and is
    // refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        error = folder + " is not a private folder of this user; remove it and try again.";
        return false;
    }
    return true;
}

// The user's runtime folder, when it is set, absolute and the user's own.
std::string runtimeFolder()
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || dir[0] != '/')
        return {};
    struct stat st {};
    if (::stat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    return dir;
}

std::string temporaryRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

} // namespace

std::optional<LinkPlace> LinkPlace::forUser(std::string& error)
{
    const std::string runtime = runtimeFolder();
    LinkPlace place;
    // For user 1000 this gives /tmp/tavrel-1000 without a runtime folder; the number keeps users
    // apart in the shared folder.
    place.folder = !runtime.empty() ? runtime + "/tavrel"
                                    : temporaryRoot() + "/tavrel-" + std::to_string(::geteuid());
    if (!ensurePrivateFolder(place.folder, error))
        return std::nullopt;
    place.address = place.folder + "/" + kLinkName;
    return place;
}

std::optional<LinkPlace> LinkPlace::fresh(std::string& error)
{
    const std::string runtime = runtimeFolder();
    const std::string root = runtime.empty() ? temporaryRoot() : runtime;
    removeLeftoverFolders(root, "tavrel-new-");
    std::string pattern = root + "/tavrel-new-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer that ends in
    // a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) { // mode 0700
        error = "Cannot make a folder for the emulator: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    LinkPlace place;
    place.folder = name.data();
    place.address = place.folder + "/" + kLinkName;
    return place;
}

void LinkPlace::remove() const
{
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ec);
}

std::unique_ptr<StartLock> StartLock::take(const std::string& folder, int timeoutMs)
{
    const std::string path = folder + "/start.lock";
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile: a flock lock lasts until
    // every copy of its descriptor is closed.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    // The first try comes before any wait, so a timeout of 0 tries once; 25 gives four tries, at
    // about 0, 10, 20 and 30 ms.
    for (int waited = 0;; waited += 10) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return std::unique_ptr<StartLock>(new StartLock(fd));
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeoutMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
    return nullptr;
}

StartLock::~StartLock()
{
    ::close(static_cast<int>(m_handle)); // releases the lock
}

} // namespace tavrel
