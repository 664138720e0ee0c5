#pragma once

#include "serial/ByteStream.h"

#include <memory>
#include <string>

namespace tavrel {

// A connected TCP socket as a byte stream, on the monotonic clock.
class TcpStream : public ByteStream {
public:
    // Connects to host:service within timeoutMs; null with the reason in
    // plain words in `cause`.
    [[nodiscard]] static std::unique_ptr<TcpStream>
    connect(const std::string& host, const std::string& service, int timeoutMs, std::string& cause);
    ~TcpStream() override;
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    [[nodiscard]] int send(const std::uint8_t* data, int n, std::int64_t untilMs) override;
    int receive(std::uint8_t* buf, int n, std::int64_t untilMs) override;
    bool closed() const override { return m_closed; }
    std::int64_t nowMs() const override;

private:
    explicit TcpStream(int fd) : m_fd(fd) {}
    int m_fd;
    bool m_closed = false;
};

} // namespace tavrel
