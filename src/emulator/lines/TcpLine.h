#pragma once

#include "lines/SocketLine.h"

#include <memory>
#include <string>

namespace tavrel::emulator {

// A TCP port that serves one client at a time; the next one is taken when
// the current one leaves (or is hung up on).
class TcpLine : public SocketLine {
public:
    static std::unique_ptr<TcpLine> create(const std::string& host, int port, std::string& error);

    // The port actually bound (useful when 0 was asked for).
    int port() const { return m_port; }

protected:
    bool adopted(int fd) override;
    bool preambleDone(int) override { return true; }

private:
    TcpLine(int listenFd, int port) : SocketLine(listenFd), m_port(port) {}
    int m_port = 0;
};

} // namespace tavrel::emulator
