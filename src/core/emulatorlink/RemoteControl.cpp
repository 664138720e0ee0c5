// The emulator's control desk over TCP, reached with a shared secret file.
#include "emulatorlink/EmulatorControl.h"
#include "emulatorlink/LinkHello.h"
#include "files/LocalFile.h"
#include "serial/TcpPort.h"

namespace tavrel {

namespace {

// The start of the secret file: "PORT TOKEN PROOF\n" is far shorter.
std::string secretText(const std::string& path)
{
    // A file that cannot be opened gives the same empty text as an empty one, so the caller has
    // one case to handle.
    const FileHandle file = openLocal(localPath(path), "rb");
    if (!file)
        return {};
    char buf[256];
    const std::size_t n = std::fread(buf, 1, sizeof buf, file.get());
    return std::string(buf, n);
}

} // namespace

// Gathers bytes until the expected length is reached, the line drops or the time is up, then
// compares. It never reads beyond that length, so later bytes stay for the next read.
bool EmulatorControl::readExactly(const std::string& expected)
{
    std::string got(expected.size(), '\0');
    std::size_t have = 0;
    const std::int64_t until = m_clock.nowMs() + kWelcomeTimeoutMs;
    // A negative result from read() counts as no bytes; cast to size_t unclamped, it would wreck
    // the position.
    while (have < got.size() && !m_socket->disconnected() && m_clock.nowMs() < until)
        have += static_cast<std::size_t>(
            std::max(0, m_socket->read(reinterpret_cast<std::uint8_t*>(&got[have]),
                                       static_cast<int>(got.size() - have))));
    return have == got.size() && got == expected;
}

std::unique_ptr<EmulatorControl> EmulatorControl::reachTcp(const std::string& hostPort,
                                                           const std::string& secretFile,
                                                           Clock& clock, std::string& error)
{
    // The file supplies the token and the welcome to expect; where to connect comes from
    // `hostPort`.
    const std::optional<link::TcpAddress> secret = link::parseAddressFile(secretText(secretFile));
    if (!secret) {
        error = "'" + secretFile + "' is not the control desk's secret file.";
        return nullptr;
    }
    OpenError openError;
    std::unique_ptr<Port> socket = TcpPort::open(TcpPort::kScheme + hostPort, "0", openError);
    if (!socket) {
        error = "The module emulator's control desk cannot be reached: " + openError.cause;
        return nullptr;
    }
    // Built before the handshake because readExactly works on the desk's own socket and clock. A
    // failed step returns null and drops the desk.
    std::unique_ptr<EmulatorControl> desk(new EmulatorControl(std::move(socket), clock));
    // The steps below are joined with ||, so the first that fails stops the rest: the hello goes
    // out only after the whole token was written and the welcome matched. A partial write counts
    // as failure.
    const std::string token = secret->token + "\n";
    const std::string hello = std::string(link::kControlHello) + "\n";
    // The desk answers the proof only to a client that knows the token; a
    // desk that does not prove itself gets nothing more.
    if (desk->m_socket->write(reinterpret_cast<const std::uint8_t*>(token.data()),
                              static_cast<int>(token.size())) != static_cast<int>(token.size()) ||
        !desk->readExactly(link::tcpWelcome(*secret)) ||
        desk->m_socket->write(reinterpret_cast<const std::uint8_t*>(hello.data()),
                              static_cast<int>(hello.size())) != static_cast<int>(hello.size())) {
        // A refused secret and a desk busy with another client can look alike from here, so one
        // message names both.
        error = "The control desk at " + hostPort + " did not take the secret of '" + secretFile +
                "' (or serves another client).";
        return nullptr;
    }
    return desk;
}

} // namespace tavrel
