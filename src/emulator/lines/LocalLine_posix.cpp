/*
 * Serves a Unix stream socket at a path to programs of the same user. create() claims the path and
 * listens; for a client, adopted() checks its user and sends the welcome, then preambleDone()
 * gathers the hello line until it yields a rate or the client is hung up on. The inode noted at
 * creation tells the destructor whether the path still holds this line's socket.
 */
#include "lines/LocalLine.h"

#include "emulatorlink/LinkHello.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrel::emulator {

namespace {

bool addressOf(const std::string& path, sockaddr_un& addr)
{
    addr = {};
    addr.sun_family = AF_UNIX;
    // The terminating zero must fit too: with Linux's 108-byte sun_path, 107 characters pass and
    // 108 are refused.
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whether an emulator answers at the address right now.
bool served(const sockaddr_un& addr)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // On a non-blocking Unix socket EAGAIN means the listener's queue is full, so somebody does
    // serve the path.
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ||
                    errno == EAGAIN;
    ::close(fd);
    return ok;
}

} // namespace

std::unique_ptr<LocalLine> LocalLine::create(const std::string& path, std::string& error,
                                             Client client)
{
    sockaddr_un addr{};
    if (!addressOf(path, addr)) {
        error = "--local: not a usable socket path: '" + path + "'";
        return nullptr;
    }
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link at the path is refused as not a socket.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = "--local: '" + path + "' exists and is not a socket";
            return nullptr;
        }
        if (served(addr)) {
            error = "--local: another emulator serves '" + path + "'";
            return nullptr;
        }
        ::unlink(path.c_str()); // left by an emulator that ended without cleaning up
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The order matters: bind() makes the file, chmod() narrows it before listen() lets anyone
    // connect, and the last lstat() reads the new socket's inode.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 4) != 0 ||
        ::lstat(path.c_str(), &st) != 0) {
        // Read errno before close(), which may change it.
        error = "--local: '" + path + "': " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    std::unique_ptr<LocalLine> line(new LocalLine(fd, path, static_cast<unsigned long>(st.st_ino)));
    line->m_client = client;
    return line;
}

LocalLine::~LocalLine()
{
    // Only our own socket: an emulator started after this one may own the path now.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0 && static_cast<unsigned long>(st.st_ino) == m_inode)
        ::unlink(m_path.c_str());
}

bool LocalLine::adopted(int fd)
{
    // Only this user's own programs are served, wherever the socket was put.
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::geteuid())
        return false;
    // The same object serves one client after another, so nothing of the previous hello may
    // remain.
    m_hello.clear();
    m_helloDone = false;
    m_baud = 0;
    const ssize_t w = ::send(fd, link::kWelcome.data(), link::kWelcome.size(), MSG_NOSIGNAL);
    return w == static_cast<ssize_t>(link::kWelcome.size()); // an empty socket takes it whole
}

bool LocalLine::preambleDone(int fd)
{
    if (m_helloDone)
        return true;
    // The line may arrive in pieces; m_hello keeps what has come between calls.
    const Preamble got = takePreambleLine(fd, m_hello, link::kMaxHello);
    if (got == Preamble::More)
        return false;
    // A preamble that ended badly and a hello that helloOf() rejects both end up as no rate.
    const std::optional<long> baud =
        got == Preamble::Done ? helloOf(m_client, m_hello) : std::nullopt;
    if (!baud) {
        hangUp(); // not a client of ours, or it left
        return false;
    }
    m_baud = *baud;
    m_helloDone = true;
    return true;
}

void LocalLine::left()
{
    m_helloDone = false;
    m_baud = 0;
}

} // namespace tavrel::emulator
