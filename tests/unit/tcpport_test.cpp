// A port shared over the network, against a listener made here on loopback.
#include "link/SerialLink.h"
#include "serial/TcpPort.h"

#include "FakePort.h"
#include "LoopbackServer.h"
#include "RecordingOperator.h"
#include "commands/display/ClearScreen.h"
#include "serial/FdIo.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace tavrel::test {

TEST(TcpPort, CarriesBytesBothWaysAndSeesThePeerLeave)
{
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    OpenError error;
    auto port = TcpPort::open(server.name(), "115200", error);
    ASSERT_TRUE(port) << error.cause;
    ASSERT_TRUE(server.accept());

    const std::uint8_t packet[3] = {126, 71, 69};
    EXPECT_EQ(port->write(packet, 3), 3);
    std::uint8_t got[3] = {};
    ASSERT_EQ(server.receive(got, 3), 3);
    EXPECT_EQ(got[1], 71);

    std::uint8_t stale = 1, answer = 6;
    server.send(&stale, 1);
    // The stale byte is there before the discard.
    ASSERT_NE(fdio::waitFor(port->fd(), false, monotonicMs() + 5000), 0u);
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
        EXPECT_FALSE(TcpPort::open(name, "115200", error)) << name;
        EXPECT_EQ(error.step, OpenStep::Create) << name;
    }
    OpenError error; // nothing listens on port 1 of loopback
    EXPECT_FALSE(openPort("socket://127.0.0.1:1", "115200", error));
    EXPECT_EQ(openErrorText(error).rfind("Error Creating Com Port Interface.\r\n", 0), 0u);
}

// A port number outside 1 to 65535 is refused before anything connects (a
// number that wrapped would reach another port).
TEST(TcpPort, PortNumbersOutsideTheRangeAreRefused)
{
    struct Case {
        const char* port;
        bool valid;
    };
    for (const Case& c :
         {Case{"0", false}, Case{"65536", false}, Case{"99999", false}, Case{"123456", false},
          Case{"-1", false}, Case{"80x", false}, Case{"+80", false}, Case{" 80", false},
          Case{"1", true}, Case{"65535", true}}) {
        OpenError error;
        // Nothing listens on loopback there (or it refuses): a valid number fails to connect.
        EXPECT_FALSE(TcpPort::open(std::string("socket://127.0.0.1:") + c.port, "115200", error));
        const std::string wanted =
            std::string("The network port ") + c.port + " is not a number from 1 to 65535.";
        EXPECT_EQ(error.cause == wanted, !c.valid) << c.port << ": " << error.cause;
    }
}

// The console's link on a network port of a listener made here, with one
// Clear Screen at a time run on it as the window runs it.
struct NetworkLink {
    LoopbackServer server;
    SerialLink link;
    RecordingOperator op;
    SteadyClock clock;

    // Open Port at `baud`, and the server takes the connection.
    bool open(const std::string& baud)
    {
        link.setTexts(server.name(), baud);
        return server.listening() && link.openAndReport(op) && server.accept();
    }
    SerialLink::LineEnd clearScreenEnds()
    {
        CommandContext ctx{link.port(), clock, op};
        clearScreen(ctx);
        return link.afterCommand(op);
    }
};

// A server of one client at a time that already serves one closes a new
// connection at once, before it sends a byte. The open costs no wait for
// that: the first command finds it and says the port is in use.
TEST(TcpPort, AServerThatClosesTheConnectionAtOnceIsAPortInUse)
{
    NetworkLink net;
    ASSERT_TRUE(net.open("115200")) << net.op.status();
    net.server.closePeer();
    EXPECT_EQ(net.clearScreenEnds(), SerialLink::LineEnd::InUse);
    EXPECT_EQ(net.op.status(), std::string("Erase Screen: 126,71,69 : 3 bytes written\r\n"
                                           "> No response!\r\n") +
                                   kPortInUse);
    EXPECT_FALSE(net.link.isOpen());
    EXPECT_FALSE(net.link.holdsPort());
}

// A server that answered and then went away closed the line at the far end:
// said once, and this side closes; the next command runs as with no port.
TEST(TcpPort, AServerThatLeavesAfterAnsweringClosesTheLine)
{
    NetworkLink net;
    ASSERT_TRUE(net.open("0")) << net.op.status();
    std::thread answer([&net] {
        std::uint8_t packet[3];
        const std::uint8_t ack = 6;
        if (net.server.receive(packet, 3) == 3)
            net.server.send(&ack, 1);
    });
    EXPECT_EQ(net.clearScreenEnds(), SerialLink::LineEnd::Open);
    answer.join();
    EXPECT_NE(net.op.status().find("> Command Acknowledged"), std::string::npos);

    net.server.closePeer();
    EXPECT_EQ(net.clearScreenEnds(), SerialLink::LineEnd::ClosedAtFarEnd);
    EXPECT_EQ(net.op.status().substr(net.op.status().rfind("\r\n") + 2), kClosedAtFarEnd);
    EXPECT_FALSE(net.link.isOpen());
    EXPECT_EQ(net.clearScreenEnds(), SerialLink::LineEnd::Open); // said once
    EXPECT_EQ(net.op.status(), "Erase Screen: 126,71,69 : 0 bytes written\r\n> No response!");
}

// The far end of a network port is a UART at the chosen rate: the port drains
// by its line model, exactly the line time on the virtual clock; a rate of 0
// means no model.
TEST(TcpPort, DrainsByTheLineModelAtTheChosenRate)
{
    for (const auto& [baud, waitUs] :
         {std::pair<const char*, std::int64_t>{"115200", 100'000}, {"9600", 1'200'000}, {"0", 0}}) {
        LoopbackServer server;
        tavrel::test::VirtualClock clock;
        OpenError error;
        auto port = TcpPort::open(server.name(), baud, error, &clock);
        ASSERT_TRUE(port) << error.cause;
        ASSERT_TRUE(server.accept());
        const std::vector<std::uint8_t> bytes(1152, 0x55);
        ASSERT_EQ(port->write(bytes.data(), 1152), 1152);
        EXPECT_TRUE(port->drain());
        EXPECT_EQ(clock.nowUs(), waitUs) << baud;
        server.closePeer();
        std::uint8_t b = 0;
        port->read(&b, 1);
        EXPECT_FALSE(port->drain()) << "a line that is gone does not drain";
    }
}

} // namespace tavrel::test
