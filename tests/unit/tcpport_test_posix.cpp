// A port shared over the network, against a listener made here on loopback.
#include "serial/SerialLink.h"
#include "serial/TcpPort.h"

#include "FakePort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace tavrel::test {

namespace {

// A listening socket on loopback that serves one peer at a time and owns both descriptors. The
// client can connect before accept() is called, because the system completes the connection from
// the listen queue; one thread can therefore play both ends.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port number is 0 and the system picks a free one; getsockname below reads
        // back which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 1);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~Listener()
    {
        // -1 means no peer, either never accepted or already closed by closePeer(), so a
        // descriptor is not closed twice.
        if (m_peer >= 0)
            ::close(m_peer);
        ::close(m_fd);
    }
    std::string name() const { return "socket://127.0.0.1:" + std::to_string(m_port); }
    int accept() { return m_peer = ::accept(m_fd, nullptr, nullptr); }
    void closePeer()
    {
        ::close(m_peer);
        m_peer = -1;
    }

private:
    int m_fd;
    int m_peer = -1;
    int m_port = 0;
};

} // namespace

TEST(TcpPort, CarriesBytesBothWaysAndSeesThePeerLeave)
{
    Listener server;
    OpenError error;
    auto port = TcpPort::open(server.name(), "115200", error);
    ASSERT_TRUE(port) << error.cause;
    const int peer = server.accept();
    ASSERT_GE(peer, 0);

    const std::uint8_t packet[3] = {126, 71, 69};
    EXPECT_EQ(port->write(packet, 3), 3);
    std::uint8_t got[3] = {};
    // TCP may deliver the three bytes in pieces; MSG_WAITALL waits until all have come.
    ASSERT_EQ(::recv(peer, got, 3, MSG_WAITALL), 3);
    EXPECT_EQ(got[1], 71);

    const std::uint8_t stale = 1, answer = 6;
    ::send(peer, &stale, 1, 0);
    // Without this wait the stale byte could arrive after the discard and be read as the answer.
    pollfd arrived{port->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&arrived, 1, 5000), 1); // the stale byte is there before the discard
    port->discardInput();
    ::send(peer, &answer, 1, 0);
    std::uint8_t b = 0;
    EXPECT_EQ(port->read(&b, 1), 1);
    EXPECT_EQ(b, 6);

    server.closePeer();
    // The read meets the end of the stream and returns 0; after that the port reports itself
    // disconnected and a write sends nothing.
    EXPECT_EQ(port->read(&b, 1), 0);
    EXPECT_TRUE(port->disconnected());
    EXPECT_EQ(port->write(packet, 3), 0);
}

TEST(TcpPort, BadNamesAndRefusedConnectionsFailToCreate)
{
    // In turn: no host or port, no port, an empty port, an empty host.
    for (const char* name :
         {"socket://", "socket://nohost", "socket://127.0.0.1:", "socket://:80"}) {
        OpenError error;
        EXPECT_FALSE(TcpPort::open(name, "115200", error)) << name;
        EXPECT_EQ(error.step, OpenStep::Create) << name;
    }
    OpenError error; // nothing listens on port 1 of loopback
    EXPECT_FALSE(openPort("socket://127.0.0.1:1", "115200", error));
    // rfind from position 0 tests only how the text begins, so the cause after the first line may
    // vary.
    EXPECT_EQ(openErrorText(error).rfind("Error Creating Com Port Interface.\r\n", 0), 0u);
}

// The far end of a network port is a UART at the chosen rate: the port drains
// by its line model, exactly the line time on the virtual clock; a rate of 0
// means no model.
TEST(TcpPort, DrainsByTheLineModelAtTheChosenRate)
{
    // At ten bits a byte, 1152 bytes are 11520 bits: 0.1 s at 115200 and 1.2 s at 9600.
    for (const auto& [baud, waitUs] :
         {std::pair<const char*, std::int64_t>{"115200", 100'000}, {"9600", 1'200'000}, {"0", 0}}) {
        Listener server;
        // Declared before the port, which gets its address, so it is destroyed after it. The line
        // time passes on this clock, not in real time.
        tavrel::test::VirtualClock clock;
        OpenError error;
        auto port = TcpPort::open(server.name(), baud, error, &clock);
        ASSERT_TRUE(port) << error.cause;
        ASSERT_GE(server.accept(), 0);
        const std::vector<std::uint8_t> bytes(1152, 0x55);
        ASSERT_EQ(port->write(bytes.data(), 1152), 1152);
        EXPECT_TRUE(port->drain());
        EXPECT_EQ(clock.nowUs(), waitUs) << baud;
        server.closePeer();
        std::uint8_t b = 0;
        // The result does not matter here; the read lets the port meet the closed end before
        // drain() is asked again.
        port->read(&b, 1);
        EXPECT_FALSE(port->drain()) << "a line that is gone does not drain";
    }
}

} // namespace tavrel::test
