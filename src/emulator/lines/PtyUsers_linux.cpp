/*
 * Keeps a count of open clients by adding up inotify's open and close events for the terminal's
 * path. The descriptor is non-blocking, so lastLeft() can read until nothing is left and then
 * return.
 */
#include "lines/PtyUsers.h"

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace tavrel::emulator {

std::unique_ptr<PtyUsers> PtyUsers::watch(const std::string& path)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (::inotify_add_watch(fd, path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<PtyUsers>(new PtyUsers(fd));
}

PtyUsers::~PtyUsers()
{
    ::close(m_fd);
}

bool PtyUsers::lastLeft()
{
    bool left = false;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return left;
        for (char* p = buf; p < buf + n;) {
            // Events vary in length, so the step below adds the name's `len` to the fixed part.
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->mask & IN_OPEN)
                ++m_count;
            // Open, open, close, close takes the count through 1, 2, 1, 0, and only the last sets
            // `left`. The check for m_count > 0 ignores a close whose open came before the watch.
            if ((e->mask & IN_CLOSE) && m_count > 0 && --m_count == 0)
                left = true;
            p += sizeof(inotify_event) + e->len;
        }
    }
}

} // namespace tavrel::emulator
