#pragma once

#include "lines/Line.h"

#include <optional>
#include <string>

namespace tavrel::emulator {

// A listening stream socket that serves one client at a time. While one is
// attached, every new connection is closed at once, before a byte of it is
// read, so nothing a refused client sent ever reaches the module.
class SocketLine : public Line {
public:
    // Who the line serves: the module's line client, or a control client of
    // the control desk (which says a hello of its own).
    enum class Client { Line, Control };

    ~SocketLine() override;

    int readFd() const override { return m_client; }
    void onReadable(std::vector<std::uint8_t>& in, std::size_t max) override;
    int acceptFd() const override { return m_listen; }
    void onAcceptable() override;
    bool attached() const override { return m_client >= 0; }
    void hangUp() override;
    // A client that has not said its hello within kHelloMs of connecting is
    // hung up on, so a silent one cannot hold the line from everyone else.
    void tick(std::int64_t nowMs) override;
    static constexpr std::int64_t kHelloMs = 5000;

protected:
    explicit SocketLine(int listenFd) : m_listen(listenFd) {}
    int dataFd() const override { return m_client; }
    long writeSome(const std::uint8_t* data, std::size_t n) override;
    void lost() override { hangUp(); }
    // A client was taken; false hangs up on it again.
    virtual bool adopted(int fd) = 0;
    // Before the line's own bytes: false while the client's preamble is not
    // through (hanging up when it is wrong).
    virtual bool preambleDone(int fd) = 0;
    // Whether the attached client's preamble is through.
    virtual bool greeted() const { return true; }
    virtual void left() {}

    enum class Preamble { More, Done, Bad };
    // Takes the rest of one line of the client's preamble into `line` (without
    // its line end), never a byte beyond it; Bad when the line grows past
    // `max` bytes or the client left.
    static Preamble takePreambleLine(int fd, std::string& line, std::size_t max);
    // The rate a hello line names (0 for a control client's hello); nullopt
    // when it is not the hello of `client`.
    static std::optional<long> helloOf(Client client, const std::string& line);

private:
    int m_listen;
    int m_client = -1;
    std::int64_t m_attachedMs = 0; // when the client connected
};

} // namespace tavrel::emulator
