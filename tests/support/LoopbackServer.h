#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrel::test {

// A TCP listener on 127.0.0.1 at a port the system picks, with one accepted
// peer: the other end of a network port in tests. One file per platform.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "socket://127.0.0.1:PORT".
    std::string name() const { return "socket://127.0.0.1:" + std::to_string(m_port); }
    bool listening() const { return m_port != 0; }
    // Accepts the one peer; false when that fails.
    bool accept();
    // Sends to the peer; the count sent.
    int send(const std::uint8_t* data, int n);
    // Receives exactly n bytes from the peer (blocking); the count received.
    int receive(std::uint8_t* buf, int n);
    void closePeer();

private:
    std::intptr_t m_listener = -1;
    std::intptr_t m_peer = -1;
    int m_port = 0;
};

} // namespace tavrel::test
