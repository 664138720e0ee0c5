#include "TokenLine.h"

#include "emulatorlink/LinkHello.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel::emulator {

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buf[128];
    in.read(buf, sizeof buf);
    text.assign(buf, static_cast<std::size_t>(in.gcount()));
    return text;
}

sockaddr_in loopback(int port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// Whether something answers on the port a link file names right now.
bool served(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_in addr = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Writes `text` to `path` as a new file of mode 0600 and puts it in place at once.
bool writePrivately(const std::string& path, const std::string& text, std::string& error)
{
    const std::string part = path + ".new";
    ::unlink(part.c_str());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 &&
                    ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::close(fd) == 0 && ::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = "--local-tcp: '" + path + "': " + std::strerror(errno);
        ::unlink(part.c_str());
    }
    return ok;
}

// Compares in a time that does not depend on where the texts differ.
bool sameSecret(const std::string& a, const std::string& b)
{
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

std::unique_ptr<TokenLine> TokenLine::create(const std::string& file, std::string& error)
{
    if (const auto old = link::parseAddressFile(fileText(file)); old && served(old->port)) {
        error = "--local-tcp: another emulator serves '" + file + "'";
        return nullptr;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A small receive buffer (inherited by the accepted client) keeps a
    // writer close behind what the module has taken.
    const int size = link::kTcpBuffer;
    sockaddr_in addr = loopback(0);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 4) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = "--local-tcp: " + std::string(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    const link::TcpAddress address{ntohs(addr.sin_port), link::newToken(), link::newToken()};
    const std::string text = link::addressFileText(address);
    if (!writePrivately(file, text, error)) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<TokenLine> line(new TokenLine(fd, file, text));
    line->m_token = address.token;
    line->m_welcome = link::tcpWelcome(address);
    return line;
}

TokenLine::~TokenLine()
{
    // Only our own file: an emulator started after this one may own the name now.
    if (fileText(m_file) == m_text)
        ::unlink(m_file.c_str());
}

bool TokenLine::adopted(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    left();
    return true; // greeted once it has shown the token
}

bool TokenLine::preambleDone(int fd)
{
    if (m_helloDone)
        return true;
    const Preamble got = takePreambleLine(fd, m_line, link::kMaxHello);
    if (got == Preamble::More)
        return false;
    if (got == Preamble::Done && !m_greeted && sameSecret(m_line, m_token)) {
        m_greeted = true;
        m_line.clear();
        const ssize_t w = ::send(fd, m_welcome.data(), m_welcome.size(), MSG_NOSIGNAL);
        if (w == static_cast<ssize_t>(m_welcome.size())) // an empty socket takes it whole
            return preambleDone(fd);
    } else if (got == Preamble::Done && m_greeted) {
        if (const std::optional<long> baud = link::parseHello(m_line)) {
            m_baud = *baud;
            m_helloDone = true;
            return true;
        }
    }
    hangUp(); // not a client of ours, or it left
    return false;
}

void TokenLine::left()
{
    m_line.clear();
    m_greeted = false;
    m_helloDone = false;
    m_baud = 0;
}

} // namespace tavrel::emulator
