// The emulator serves one client at a time on every line: a second is refused
// at once and nothing it sent ever reaches the module; a flood costs no
// memory; a client killed on the pseudo-terminal does not lock out the next.

#include "EmulatorProcess.h"
#include "UserFolders.h"
#include "commands/display/ClearScreen.h"
#include "emulatorlink/EmulatorPort.h"
#include "link/SerialLink.h"
#include "serial/Monotonic.h"
#include "serial/TcpPort.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tavrel::test {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

namespace {

// Background red, then the whole screen in it: what a refused client asks for.
const Bytes kPaintItRed{126, 71, 66, 255, 0, 0, 126, 71, 69};

// The colour at (10, 10) as the module reports it: status, red, green, blue.
Bytes pixelAt10(Port& port)
{
    const Bytes ask{126, 71, 82, 10, 0, 10, 0};
    EXPECT_EQ(port.write(ask.data(), static_cast<int>(ask.size())), static_cast<int>(ask.size()));
    Bytes answer(4);
    answer.resize(static_cast<std::size_t>(port.read(answer.data(), 4)));
    return answer;
}

// Whether the peer closed the socket within timeoutMs: end of file or a reset.
bool closedByPeer(int fd, int timeoutMs)
{
    const std::int64_t until = monotonicMs() + timeoutMs;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const std::int64_t left = until - monotonicMs();
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        char c;
        const ssize_t r = ::recv(fd, &c, 1, 0);
        if (r == 0 || (r < 0 && errno == ECONNRESET))
            return true;
        if (r > 0)
            return false; // it was greeted, or answered: it was served
    }
}

// Sends what a refused client says; the emulator may have closed it already,
// which refuses the bytes too.
void offer(int fd, const Bytes& bytes)
{
    const ssize_t w = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(w == static_cast<ssize_t>(bytes.size()) || errno == EPIPE || errno == ECONNRESET)
        << std::strerror(errno);
}

int connectTcp(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int connectLocal(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A headless emulator on a TCP port of its own.
struct TcpEmulator {
    std::unique_ptr<ChildProcess> child;
    int port = 0;
    std::string error;

    TcpEmulator()
    {
        child =
            ChildProcess::start(emulatorProgram(), {"--tcp", "127.0.0.1:0", "--headless"}, error);
        std::string address;
        if (child && child->readFirstLine(5000, address, error))
            port = std::stoi(address.substr(address.rfind(':') + 1));
    }
    std::unique_ptr<TcpPort> open()
    {
        OpenError e;
        return TcpPort::open("socket://127.0.0.1:" + std::to_string(port), "115200", e);
    }
};

TEST(OneClientE2E, overTcpASecondClientIsClosedAtOnceAndItsBytesNeverRun)
{
    TcpEmulator emu;
    ASSERT_GT(emu.port, 0) << emu.error;
    std::unique_ptr<TcpPort> first = emu.open();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(pixelAt10(*first), (Bytes{6, 0, 0, 0}));

    const int second = connectTcp(emu.port);
    ASSERT_GE(second, 0);
    offer(second, kPaintItRed);
    EXPECT_TRUE(closedByPeer(second, 3000));
    ::close(second);
    EXPECT_EQ(pixelAt10(*first), (Bytes{6, 0, 0, 0}));

    // The console's own Open Port costs no wait; its first command finds the
    // connection closed before a byte came back, and says the port is in use.
    SerialLink link;
    link.setTexts("socket://127.0.0.1:" + std::to_string(emu.port), "115200");
    RecordingOperator op;
    ASSERT_TRUE(link.openAndReport(op)) << op.status();
    SteadyClock clock;
    CommandContext ctx{link.port(), clock, op};
    clearScreen(ctx);
    EXPECT_EQ(link.afterCommand(op), SerialLink::LineEnd::InUse);
    EXPECT_EQ(op.status().substr(op.status().rfind("\r\n") + 2), kPortInUse);
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(pixelAt10(*first), (Bytes{6, 0, 0, 0}));

    // Not queued for later either: the next client finds the screen untouched.
    first.reset();
    std::unique_ptr<TcpPort> third = emu.open();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pixelAt10(*third), (Bytes{6, 0, 0, 0}));
}

TEST(OneClientE2E, onTheLocalLinkASecondClientIsClosedUngreetedAndItsBytesNeverRun)
{
    stopLastingEmulator();
    OpenError error;
    std::unique_ptr<EmulatorPort> first =
        EmulatorPort::attachProgram(emulatorProgram(), "115200", true, error);
    ASSERT_NE(first, nullptr) << error.cause;
    ASSERT_EQ(pixelAt10(*first), (Bytes{6, 0, 0, 0}));

    const int second = connectLocal(userLinkAddress());
    ASSERT_GE(second, 0);
    Bytes hello{'t', 'a', 'v', 'r', 'e', 'l', '-', 'l', 'i', 'n', 'k', ' ',
                '1', ' ', 'b', 'a', 'u', 'd', '=', '9', '6', '0', '0', '\n'};
    hello.insert(hello.end(), kPaintItRed.begin(), kPaintItRed.end());
    offer(second, hello);
    EXPECT_TRUE(closedByPeer(second, 3000));
    ::close(second);
    EXPECT_EQ(pixelAt10(*first), (Bytes{6, 0, 0, 0}));

    // The console's own open of the port fails as a port in use does.
    OpenError refused;
    EXPECT_EQ(EmulatorPort::attachProgram(emulatorProgram(), "115200", true, refused), nullptr);
    EXPECT_EQ(refused.cause, kPortInUse);
    EXPECT_EQ(pixelAt10(*first), (Bytes{6, 0, 0, 0}));

    first.reset();
    std::unique_ptr<EmulatorPort> third =
        EmulatorPort::attachProgram(emulatorProgram(), "115200", true, error);
    ASSERT_NE(third, nullptr) << error.cause;
    EXPECT_EQ(pixelAt10(*third), (Bytes{6, 0, 0, 0}));
    third.reset();
    stopLastingEmulator();
}

// A client that connects to the module's link and never says its hello is
// hung up on after a few seconds, and the next client is served.
TEST(OneClientE2E, onTheLocalLinkAClientThatNeverSaysItsHelloDoesNotHoldIt)
{
    stopLastingEmulator();
    OpenError error;
    std::unique_ptr<EmulatorPort> starter =
        EmulatorPort::attachProgram(emulatorProgram(), "115200", true, error);
    ASSERT_NE(starter, nullptr) << error.cause;
    starter.reset(); // the lasting emulator runs, with nobody attached

    // Connected until it is welcomed: the one before may not have been seen
    // to leave yet, and then this one is refused as a second client (or not
    // taken at all while the emulator is still busy with it).
    int silent = -1;
    for (int attempt = 0; attempt < 50 && silent < 0; ++attempt) {
        silent = connectLocal(userLinkAddress());
        if (silent < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        pollfd p{silent, POLLIN, 0};
        char c = 0;
        if (::poll(&p, 1, 2000) == 1 && ::recv(silent, &c, 1, 0) == 1 && c == 't')
            break; // "tavrel-emulator link 1": served
        ::close(silent);
        silent = -1;
    }
    ASSERT_GE(silent, 0) << "never welcomed";
    char rest[64];
    while (::recv(silent, rest, sizeof rest, MSG_DONTWAIT) > 0) {
    }                  // the rest of the welcome line
    OpenError refused; // while it is silent, it holds the link
    EXPECT_EQ(EmulatorPort::attachProgram(emulatorProgram(), "115200", true, refused), nullptr);
    EXPECT_EQ(refused.cause, kPortInUse);
    EXPECT_TRUE(closedByPeer(silent, 15000)) << "the silent client still holds the link";
    ::close(silent);

    std::unique_ptr<EmulatorPort> next =
        EmulatorPort::attachProgram(emulatorProgram(), "115200", true, error);
    ASSERT_NE(next, nullptr) << error.cause;
    EXPECT_EQ(pixelAt10(*next), (Bytes{6, 0, 0, 0}));
    next.reset();
    stopLastingEmulator();
}

long peakMemoryKb(long pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

TEST(OneClientE2E, aFiveSecondFloodCostsNoMemoryAndTheNextClientIsServed)
{
    TcpEmulator emu;
    ASSERT_GT(emu.port, 0) << emu.error;
    const int flood = connectTcp(emu.port);
    ASSERT_GE(flood, 0);
    // Random bytes, none of them the start of a packet, as fast as the line takes them.
    std::mt19937 random(12);
    Bytes chunk(65536);
    for (std::uint8_t& b : chunk)
        b = static_cast<std::uint8_t>(random() % 126);
    long long sent = 0;
    const std::int64_t until = monotonicMs() + 5000;
    while (monotonicMs() < until) {
        pollfd p{flood, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t w = ::send(flood, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ASSERT_TRUE(w > 0 || errno == EAGAIN) << std::strerror(errno);
        sent += w > 0 ? w : 0;
    }
    EXPECT_GT(sent, 1 << 20);
    const long peakKb = peakMemoryKb(emu.child->pid());
    EXPECT_GT(peakKb, 0);
    // Under AddressSanitizer the emulator's resident memory is mostly the
    // sanitizer's own shadow and quarantine, so the bound holds for the plain build.
    if (!kSanitizedBuild) {
        EXPECT_LT(peakKb, 64 * 1024) << "peak resident memory after " << sent << " bytes";
    }

    // The flood ends; once the emulator has read it all and let go, the next is served.
    ::shutdown(flood, SHUT_WR);
    EXPECT_TRUE(closedByPeer(flood, 20000));
    ::close(flood);
    std::unique_ptr<TcpPort> next = emu.open();
    ASSERT_NE(next, nullptr);
    SteadyClock clock;
    RecordingOperator op;
    CommandContext ctx{*next, clock, op};
    EXPECT_EQ(clearScreen(ctx), Outcome::Done) << op.status();
}

// Runs `client` in a child process as the user nobody (when this test runs
// as root, whom no terminal lock stops); its exit status.
template <typename Client> int runAsOtherUser(Client client)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(90);
        ::_exit(client());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(OneClientE2E, aClientKilledOnTheTerminalDoesNotLockOutTheNext)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(emu.ptyPath().c_str(), 65534, 65534), 0); // the other user's terminal
    }

    // The first client opens the terminal for itself alone and dies holding it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        OpenError e;
        auto port = PosixPort::open(emu.ptyPath(), "115200", e);
        const char c = port ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ASSERT_EQ(opened, 'y');
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // The next client (not root) is let in once the emulator has seen the
    // first one go, and is served.
    const std::string path = emu.ptyPath();
    const int status = runAsOtherUser([&path] {
        const std::int64_t until = monotonicMs() + 5000;
        std::unique_ptr<PosixPort> port;
        OpenError e;
        while (!(port = PosixPort::open(path, "115200", e)) && monotonicMs() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!port)
            return 1;
        const Bytes clear{126, 71, 69};
        std::uint8_t answer = 0;
        if (port->write(clear.data(), 3) != 3)
            return 2;
        return port->read(&answer, 1) == 1 && answer == 6 ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: still locked out, 2: not served, 90: no other user";
}

} // namespace
} // namespace tavrel::test
