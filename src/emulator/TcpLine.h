#pragma once

#include "Line.h"

#include <memory>
#include <string>

namespace tavrel::emulator {

// A TCP port that serves one client at a time; the next one is accepted when
// the current one leaves (or is hung up on).
class TcpLine : public Line {
public:
    static std::unique_ptr<TcpLine> create(const std::string& host, int port, std::string& error);
    ~TcpLine() override;

    // The port actually bound (useful when 0 was asked for).
    int port() const { return m_port; }
    int readFd() const override { return m_client >= 0 ? m_client : m_listen; }
    void onReadable(std::vector<std::uint8_t>& in) override;
    void hangUp() override;

protected:
    int dataFd() const override { return m_client; }
    void lost() override { hangUp(); }

private:
    TcpLine() = default;
    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
};

} // namespace tavrel::emulator
