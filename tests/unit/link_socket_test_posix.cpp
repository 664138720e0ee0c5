// The local link's count of the bytes the emulator has not read, against a
// peer played here on a real local socket.
#include "emulatorlink/LinkHello.h"
#include "emulatorlink/LinkSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// Listens at a fresh address, greets the one client and takes its hello.
class LinkPeer {
public:
    LinkPeer()
    {
        m_folder = (fs::temp_directory_path() / "tavrel-linksock-XXXXXX").string();
        if (::mkdtemp(m_folder.data()) == nullptr)
            return;
        m_address = m_folder + "/link";
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", m_address.c_str());
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(m_listen, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 1) != 0) {
            ::close(m_listen);
            m_listen = -1;
        }
    }
    ~LinkPeer()
    {
        if (m_greeter.joinable())
            m_greeter.join();
        for (int fd : {m_client, m_listen})
            if (fd >= 0)
                ::close(fd);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    bool listening() const { return m_listen >= 0; }
    const std::string& address() const { return m_address; }

    // Greets the client that connects next and reads its hello line of `helloBytes`.
    void greet(std::size_t helloBytes)
    {
        m_greeter = std::thread([this, helloBytes] {
            m_client = ::accept(m_listen, nullptr, nullptr);
            if (m_client < 0 ||
                ::send(m_client, link::kWelcome.data(), link::kWelcome.size(), MSG_NOSIGNAL) < 0)
                return;
            takeBytes(helloBytes);
        });
    }
    void waitGreeted() { m_greeter.join(); }

    // Reads exactly n bytes; how many were had.
    std::size_t takeBytes(std::size_t n)
    {
        std::size_t got = 0;
        char buf[256];
        while (got < n) {
            const ssize_t r = ::recv(m_client, buf, std::min(n - got, sizeof buf), 0);
            if (r <= 0)
                break;
            got += static_cast<std::size_t>(r);
        }
        return got;
    }

private:
    std::string m_folder;
    std::string m_address;
    int m_listen = -1;
    int m_client = -1;
    std::thread m_greeter;
};

TEST(PosixLinkSocket, countsTheBytesTheEmulatorHasNotReadNotTheKernelsMemoryForThem)
{
    LinkPeer peer;
    ASSERT_TRUE(peer.listening());
    peer.greet(link::helloLine(115200).size());
    LinkSocket::Result r = LinkSocket::connect(peer.address(), 115200, 3000);
    peer.waitGreeted();
    ASSERT_EQ(r.status, LinkSocket::Status::Connected) << r.cause;
    LinkSocket& link = *r.socket;
    EXPECT_EQ(link.unsentBytes(), 0);

    // A Read ADC request: its 4 bytes wait, not the hundreds of bytes of
    // memory the kernel keeps them in (which held every request's drain a
    // whole millisecond).
    const std::uint8_t request[] = {126, 65, 65, 0};
    ASSERT_EQ(link.write(request, 4), 4);
    EXPECT_EQ(link.unsentBytes(), 4);
    ASSERT_EQ(link.write(request, 3), 3);
    EXPECT_EQ(link.unsentBytes(), 7);

    // Once the emulator has read everything the count starts again.
    ASSERT_EQ(peer.takeBytes(7), 7u);
    EXPECT_EQ(link.unsentBytes(), 0);
    ASSERT_EQ(link.write(request, 4), 4);
    EXPECT_EQ(link.unsentBytes(), 4);
    ASSERT_EQ(peer.takeBytes(4), 4u);
    EXPECT_EQ(link.unsentBytes(), 0);
}

} // namespace
} // namespace tavrel::test
