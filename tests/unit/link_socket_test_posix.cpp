// The local link's count of the bytes the emulator has not read, against a
// peer played here on a real local socket.
#include "emulatorlink/EmulatorPort.h"
#include "emulatorlink/LinkHello.h"
#include "emulatorlink/LinkSocket.h"
#include "serial/LineModel.h"

#include "FakePort.h"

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

// A link to the peer, greeted and past its hello.
std::unique_ptr<LinkSocket> connectTo(LinkPeer& peer)
{
    if (!peer.listening())
        return nullptr;
    peer.greet(link::helloLine(115200).size());
    LinkSocket::Result r = LinkSocket::connect(peer.address(), 115200, 3000);
    peer.waitGreeted();
    return std::move(r.socket);
}

TEST(PosixLinkSocket, countsTheBytesTheEmulatorHasNotReadNotTheKernelsMemoryForThem)
{
    LinkPeer peer;
    std::unique_ptr<LinkSocket> connected = connectTo(peer);
    ASSERT_NE(connected, nullptr);
    LinkSocket& link = *connected;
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

// The virtual clock of an emulator at line rate: the peer reads `n` bytes
// once the clock has reached `atUs`.
class TakingClock : public VirtualClock {
public:
    TakingClock(LinkPeer& peer, std::size_t n, std::int64_t atUs)
        : m_peer(peer), m_n(n), m_atUs(atUs)
    {
    }
    void pauseUs(std::int64_t us) override
    {
        VirtualClock::pauseUs(us);
        if (m_n > 0 && nowUs() >= m_atUs)
            m_n -= m_peer.takeBytes(m_n);
    }

private:
    LinkPeer& m_peer;
    std::size_t m_n;
    std::int64_t m_atUs;
};

TEST(PosixLinkSocket, aRequestsDrainEndsWhenTheEmulatorHasTakenItNotAMillisecondLater)
{
    LinkPeer peer;
    std::unique_ptr<LinkSocket> link = connectTo(peer);
    ASSERT_NE(link, nullptr);
    const std::int64_t requestUs = LineModel::lineTimeUs(4, 115200); // 348 us
    TakingClock clock(peer, 4, requestUs);
    EmulatorPort port(std::move(link), clock, 115200);
    const std::uint8_t request[] = {126, 65, 65, 0};
    ASSERT_EQ(port.write(request, 4), 4);
    EXPECT_TRUE(port.drain());
    EXPECT_EQ(clock.nowUs(), requestUs);
}

} // namespace
} // namespace tavrel::test
