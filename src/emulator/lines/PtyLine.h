#pragma once

#include "lines/Line.h"
#include "lines/PtyUsers.h"

#include <memory>
#include <string>

namespace tavrel::emulator {

// A pseudo-terminal in raw mode. The emulator keeps its own descriptor of the
// terminal open, so a client may close it and another open it later without
// the master reporting a hang-up in between. A client opens the terminal for
// itself alone (TIOCEXCL); when the last client has closed it, even by dying,
// the emulator lifts that again so the next one is let in.
class PtyLine : public Line {
public:
    // Null with the reason in `error` when no terminal can be had.
    static std::unique_ptr<PtyLine> create(std::string& error);
    ~PtyLine() override;

    const std::string& path() const { return m_path; }
    int readFd() const override { return m_master; }
    void onReadable(std::vector<std::uint8_t>& in, std::size_t max) override;
    int acceptFd() const override { return m_users ? m_users->fd() : -1; }
    void onAcceptable() override;
    bool attached() const override { return m_users && m_users->count() > 0; }
    // The rate the client set the terminal to.
    long clientBaud() const override;
    void hangUp() override;

protected:
    int dataFd() const override { return m_master; }
    long writeSome(const std::uint8_t* data, std::size_t n) override;
    void lost() override { hangUp(); }

private:
    PtyLine() = default;
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
    std::unique_ptr<PtyUsers> m_users;
};

} // namespace tavrel::emulator
