#include "files/LeftoverFolders.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace {

// A folder still being set up (empty only until its program fills it) is
// younger than this and stays.
constexpr long kLeftoverAgeSeconds = 60;

bool leftBehind(const std::filesystem::path& path, long now)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0 && now - static_cast<long>(st.st_mtime) >= kLeftoverAgeSeconds;
}

} // namespace

void removeLeftoverFolders(const std::string& root, const std::string& prefix)
{
    std::error_code ec;
    const long now = static_cast<long>(::time(nullptr));
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !leftBehind(it->path(), now))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) // nobody holds it
            ::rmdir(it->path().c_str());         // only ever an empty one
        ::close(fd);
    }
}

void holdFolder(const std::string& path)
{
    // Kept open on purpose: the lock goes with the process, SIGKILL included.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        ::flock(fd, LOCK_SH | LOCK_NB);
}

} // namespace tavrel
