/*
 * Replaces a small file in one step, through a neighbour named with ".new", and reads back the
 * first bytes of one.
 */
#include "lines/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace tavrel::emulator {

bool writePrivateFile(const std::string& path, const std::string& text, std::string& error)
{
    const std::string part = path + ".new";
    ::unlink(part.c_str());
    // O_EXCL makes open fail if the name came back after the unlink, and only a newly created file
    // takes the 0600 mode.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The rename comes last, so a failed write or close leaves the old file at `path` untouched.
    const bool ok = fd >= 0 &&
                    ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::close(fd) == 0 && ::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
        // Read before the unlink, which may change errno.
        error = std::strerror(errno);
        ::unlink(part.c_str());
    }
    return ok;
}

std::string readFileStart(const std::string& path, std::size_t max)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    std::vector<char> buf(max);
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    ::close(fd);
    return n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : std::string();
}

void removeFile(const std::string& path)
{
    ::unlink(path.c_str());
}

} // namespace tavrel::emulator
