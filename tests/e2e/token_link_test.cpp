// The emulator's link on loopback TCP (--local-tcp FILE), what the console's
// "emulator" port uses on Windows: the port and tokens in a file only the user
// can read, only a client with the token answered (with the emulator's own
// token, then the greeting), one client at a time, and the file gone when the
// emulator ends.

#include "EmulatorProcess.h"
#include "emulatorlink/LinkHello.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::test {
namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

int connectTo(int port)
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

void say(int fd, const std::string& text)
{
    ASSERT_EQ(::send(fd, text.data(), text.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(text.size()));
}

// What arrives within timeoutMs, up to n bytes; shorter when the peer closed.
std::string hear(int fd, std::size_t n, int timeoutMs)
{
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < n) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buf[64];
        const ssize_t r = ::recv(fd, buf, std::min(sizeof buf, n - got.size()), 0);
        if (r <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(r));
    }
    return got;
}

// The colour at (10, 10): status, red, green, blue.
std::string pixelAt10(int fd)
{
    say(fd, std::string("\x7eGR\x0a\x00\x0a\x00", 7));
    return hear(fd, 4, 3000);
}

class TokenLinkE2E : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavrel-token-link.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_file = m_folder + "/emulator";
        m_child = ChildProcess::start(emulatorProgram(),
                                      {"--local-tcp", m_file, "--headless", "--new-card"}, m_error);
        std::string line;
        ASSERT_TRUE(m_child && m_child->readFirstLine(5000, line, m_error)) << m_error;
        EXPECT_EQ(line, m_file);
        const std::optional<link::TcpAddress> at = link::parseAddressFile(fileText(m_file));
        ASSERT_TRUE(at) << fileText(m_file);
        m_address = *at;
    }
    void TearDown() override
    {
        m_child.reset();
        std::system(("rm -rf '" + m_folder + "'").c_str());
    }
    // A client that showed the token and named its rate.
    int attach()
    {
        const int fd = connectTo(m_address.port);
        if (fd < 0)
            return -1;
        say(fd, m_address.token + "\n");
        const std::string welcome = link::tcpWelcome(m_address);
        if (hear(fd, welcome.size(), 3000) != welcome) {
            ::close(fd);
            return -1;
        }
        say(fd, link::helloLine(115200));
        return fd;
    }

    std::string m_folder, m_file, m_error;
    std::unique_ptr<ChildProcess> m_child;
    link::TcpAddress m_address;
};

TEST_F(TokenLinkE2E, theFileIsTheUsersAloneAndGoesWithTheEmulator)
{
    struct stat st {};
    ASSERT_EQ(::lstat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // A second emulator on the same file is turned away while this one serves.
    std::string error, line;
    auto second = ChildProcess::start(emulatorProgram(),
                                      {"--local-tcp", m_file, "--headless", "--new-card"}, error);
    ASSERT_TRUE(second) << error;
    EXPECT_FALSE(second->readFirstLine(5000, line, error));
    EXPECT_EQ(link::parseAddressFile(fileText(m_file))->token, m_address.token);
    m_child.reset();
    EXPECT_NE(::access(m_file.c_str(), F_OK), 0);
}

TEST_F(TokenLinkE2E, aClientWithoutTheTokenIsHungUpOnAndNothingItSentRuns)
{
    const int stranger = connectTo(m_address.port);
    ASSERT_GE(stranger, 0);
    say(stranger, std::string(link::kTokenLength, '0') + "\n" + link::helloLine(115200) +
                      std::string("\x7e"
                                  "GB\xff\x00\x00\x7e"
                                  "GE",
                                  9));       // paint it red
    EXPECT_EQ(hear(stranger, 64, 3000), ""); // closed without a word
    ::close(stranger);

    const int client = attach();
    ASSERT_GE(client, 0);
    EXPECT_EQ(pixelAt10(client), std::string("\x06\x00\x00\x00", 4));
    ::close(client);
}

TEST_F(TokenLinkE2E, aSecondClientWithTheTokenIsRefusedWhileOneIsAttached)
{
    const int first = attach();
    ASSERT_GE(first, 0);
    ASSERT_EQ(pixelAt10(first), std::string("\x06\x00\x00\x00", 4));
    const int second = connectTo(m_address.port);
    ASSERT_GE(second, 0);
    ::send(second, (m_address.token + "\n").data(), link::kTokenLength + 1, MSG_NOSIGNAL);
    EXPECT_EQ(hear(second, 64, 3000), ""); // closed at once, unread
    ::close(second);
    EXPECT_EQ(pixelAt10(first), std::string("\x06\x00\x00\x00", 4)); // the first is still served
    ::close(first);
}

} // namespace
} // namespace tavrel::test
