/*
 * Supplies the system calls behind ReplacingFile: the permission check, the sync, the rename and
 * the lock that marks a live temporary file. markInUse() takes an exclusive flock, and
 * abandonedByThisUser() probes with a shared one, which fails while a writer holds its own.
 */
#include "files/ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

bool userMayWrite(const std::filesystem::path& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

bool syncToDisk(std::FILE* file)
{
    // fsync covers only what the kernel already has, so the caller must fflush the stream first.
    return ::fsync(::fileno(file)) == 0;
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::error_code& ec)
{
    std::filesystem::rename(from, to, ec); // rename(2) replaces atomically
}

void markInUse(std::FILE* file)
{
    ::flock(::fileno(file),
            LOCK_EX | LOCK_NB); // released when the file closes, or the process ends
}

bool abandonedByThisUser(const std::filesystem::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool unlocked = ::flock(fd, LOCK_SH | LOCK_NB) == 0; // no writer holds it
    ::close(fd);
    return unlocked;
}

} // namespace tavrel
