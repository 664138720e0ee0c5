// A port shared over the network, against a listener made here on loopback.
#include "serial/SerialLink.h"
#include "serial/TcpPort.h"

#include "LoopbackServer.h"
#include "serial/FdIo.h"

#include <gtest/gtest.h>

using namespace tavrel;
using tavrel::test::LoopbackServer;

TEST(TcpPort, CarriesBytesBothWaysAndSeesThePeerLeave)
{
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    OpenError error;
    auto port = TcpPort::open(server.name(), error);
    ASSERT_TRUE(port) << error.cause;
    ASSERT_TRUE(server.accept());

    const std::uint8_t packet[3] = {126, 71, 69};
    EXPECT_EQ(port->write(packet, 3), 3);
    std::uint8_t got[3] = {};
    ASSERT_EQ(server.receive(got, 3), 3);
    EXPECT_EQ(got[1], 71);

    const std::uint8_t stale = 1, answer = 6;
    server.send(&stale, 1);
    // The stale byte is there before the discard.
    ASSERT_TRUE(fdio::waitFor(port->fd(), false, fdio::monotonicMs() + 5000) & fdio::kReadable);
    port->discardInput();
    server.send(&answer, 1);
    std::uint8_t b = 0;
    EXPECT_EQ(port->read(&b, 1), 1);
    EXPECT_EQ(b, 6);

    server.closePeer();
    EXPECT_EQ(port->read(&b, 1), 0);
    EXPECT_TRUE(port->disconnected());
    EXPECT_EQ(port->write(packet, 3), 0);
}

TEST(TcpPort, BadNamesAndRefusedConnectionsFailToCreate)
{
    for (const char* name :
         {"socket://", "socket://nohost", "socket://127.0.0.1:", "socket://:80"}) {
        OpenError error;
        EXPECT_FALSE(TcpPort::open(name, error)) << name;
        EXPECT_EQ(error.step, OpenStep::Create) << name;
    }
    OpenError error; // nothing listens on port 1 of loopback
    EXPECT_FALSE(openPort("socket://127.0.0.1:1", "115200", error));
    EXPECT_EQ(openErrorText(error).rfind("Error Creating Com Port Interface.\r\n", 0), 0u);
}
