#pragma once

#include <memory>
#include <string>

namespace tavrel::emulator {

// Counts the clients that have a terminal open, from the kernel's open and
// close notices, so the emulator sees a client go even when it was killed.
class PtyUsers {
public:
    // Null when the platform gives no such notices.
    static std::unique_ptr<PtyUsers> watch(const std::string& path);
    ~PtyUsers();
    PtyUsers(const PtyUsers&) = delete;
    PtyUsers& operator=(const PtyUsers&) = delete;

    // The descriptor the loop watches for notices.
    int fd() const { return m_fd; }
    // Takes the notices that arrived; true when the last client has just closed.
    bool lastLeft();
    int count() const { return m_count; }

private:
    explicit PtyUsers(int fd) : m_fd(fd) {}
    int m_fd;
    int m_count = 0;
};

} // namespace tavrel::emulator
