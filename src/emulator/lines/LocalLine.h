#pragma once

#include "lines/SocketLine.h"

#include <memory>
#include <string>

namespace tavrel::emulator {

// The local link: a stream socket at a path in a folder only this user can
// reach. The one client it serves is greeted, then names its rate in a hello
// line; the bytes after it are the line's. The socket is removed again when
// the line goes.
class LocalLine : public SocketLine {
public:
    // Null with the reason in `error`, also when another emulator already
    // serves `path`; a stale socket left by an emulator that ended is replaced.
    static std::unique_ptr<LocalLine> create(const std::string& path, std::string& error,
                                             Client client = Client::Line);
    ~LocalLine() override;

    long clientBaud() const override { return m_baud; }

protected:
    bool adopted(int fd) override;
    bool preambleDone(int fd) override;
    bool greeted() const override { return m_helloDone; }
    void left() override;

private:
    LocalLine(int listenFd, std::string path, unsigned long inode)
        : SocketLine(listenFd), m_path(std::move(path)), m_inode(inode)
    {
    }
    std::string m_path;
    unsigned long m_inode;
    std::string m_hello; // the hello line so far
    bool m_helloDone = false;
    long m_baud = 0;
    Client m_client = Client::Line;
};

} // namespace tavrel::emulator
