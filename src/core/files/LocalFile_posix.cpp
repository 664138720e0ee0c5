/*
 * Opens files on POSIX systems and says in plain words why one is refused. The two openers that
 * take a cause look at the path with stat, open it with O_NONBLOCK, then check the descriptor with
 * fstat, because the path may name something else by the time it is opened. What passes goes to
 * streamOf(), which makes the descriptor blocking again and hands its ownership to a FileHandle.
 */
#include "files/LocalFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace fs = std::filesystem;

namespace {

std::string notRegular(const std::string& kind)
{
    return "it is " + kind + ", not a regular file";
}

std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return S_ISREG(mode) ? std::string() : std::string("not a regular file");
}

// The descriptor as a blocking C stream; the descriptor is closed on failure.
FileHandle streamOf(int fd, const char* mode, std::string& cause)
{
    // O_NONBLOCK served only the open; left on, a read from an idle terminal would fail with
    // EAGAIN instead of waiting.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) {
        // Taken before close(), which may change errno.
        cause = std::strerror(errno);
        ::close(fd);
    }
    return FileHandle(f);
}

} // namespace

FileHandle openLocal(const fs::path& path, const char* mode)
{
    return FileHandle(std::fopen(path.c_str(), mode));
}

FileHandle createNewLocal(const fs::path& path)
{
    return FileHandle(std::fopen(path.c_str(), "wbx")); // O_CREAT | O_EXCL
}

std::string readRefusal(const fs::path& path, bool devicesToo)
{
    struct stat st {};
    // stat follows links, so a link is judged by what it names, and one that leads nowhere counts
    // as no such file.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "there is no such file" : std::strerror(errno);
    if (const std::string kind = kindOf(st.st_mode);
        !kind.empty() && !(devicesToo && S_ISCHR(st.st_mode)))
        return notRegular(kind);
    return ::access(path.c_str(), R_OK) == 0 ? std::string() : std::strerror(errno);
}

FileHandle openToRead(const fs::path& path, std::string& cause, bool devicesToo)
{
    cause = readRefusal(path, devicesToo);
    if (!cause.empty())
        return nullptr;
    // Should a FIFO have taken the file's place, O_NONBLOCK makes this return at once, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        cause = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    const bool looked = ::fstat(fd, &st) == 0;
    if (!looked || !(S_ISREG(st.st_mode) || (devicesToo && S_ISCHR(st.st_mode)))) {
        // it changed since it was looked at
        cause = notRegular(kindOf(st.st_mode));
        ::close(fd);
        return nullptr;
    }
    return streamOf(fd, "rb", cause);
}

FileHandle openRecordToWrite(const fs::path& path, std::string& cause)
{
    struct stat st {};
    // A failed stat is no refusal here: the file may not exist yet, and O_CREAT below makes it.
    // Other errors come back from open().
    if (::stat(path.c_str(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode))) {
        cause = notRegular(kindOf(st.st_mode));
        return nullptr;
    }
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO opened without waiting says ENXIO when no program reads it.
        cause = errno == ENXIO ? "it is a FIFO no program reads" : std::strerror(errno);
        return nullptr;
    }
    if (::fstat(fd, &st) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        cause = notRegular(kindOf(st.st_mode));
        ::close(fd);
        return nullptr;
    }
    return streamOf(fd, "wb", cause);
}

} // namespace tavrel
