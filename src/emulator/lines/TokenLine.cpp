#include "lines/TokenLine.h"

#include "emulatorlink/LinkHello.h"
#include "lines/PrivateFile.h"
#include "lines/SocketIo.h"

namespace tavrel::emulator {

namespace {

std::string fileText(const std::string& path)
{
    return readFileStart(path, 128);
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

std::unique_ptr<TokenLine> TokenLine::create(const std::string& file, std::string& error,
                                             Client client, const TokenLinePlace& where)
{
    if (const auto old = link::parseAddressFile(fileText(file));
        old && socketio::answersOnLoopback(old->port)) {
        error = std::string(where.option) + ": another emulator serves '" + file +
                "' already. Its window is on the taskbar; one started by tavrel-cli runs "
                "without a window and ends with: tavrel-cli --port emulator emulator-stop";
        return nullptr;
    }
    // A small receive buffer (inherited by the accepted client) keeps a
    // writer close behind what the module has taken.
    int port = 0;
    const int fd = socketio::listenTcp(where.host, where.port, link::kTcpBuffer, port, error);
    if (fd < 0) {
        error = std::string(where.option) + ": " + error;
        return nullptr;
    }
    const link::TcpAddress address{port, link::newToken(), link::newToken()};
    const std::string text = link::addressFileText(address);
    if (!writePrivateFile(file, text, error)) {
        error = std::string(where.option) + ": '" + file + "': " + error;
        socketio::close(fd);
        return nullptr;
    }
    std::unique_ptr<TokenLine> line(new TokenLine(fd, file, text));
    line->m_token = address.token;
    line->m_welcome = link::tcpWelcome(address);
    line->m_client = client;
    return line;
}

TokenLine::~TokenLine()
{
    // Only our own file: an emulator started after this one may own the name now.
    if (fileText(m_file) == m_text)
        removeFile(m_file);
}

bool TokenLine::adopted(int fd)
{
    socketio::noDelay(fd);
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
        const long w = socketio::send(fd, m_welcome.data(), m_welcome.size());
        if (w == static_cast<long>(m_welcome.size())) // an empty socket takes it whole
            return preambleDone(fd);
    } else if (got == Preamble::Done && m_greeted) {
        if (const std::optional<long> baud = helloOf(m_client, m_line)) {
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
