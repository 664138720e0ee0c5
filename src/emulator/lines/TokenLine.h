#pragma once

#include "lines/SocketLine.h"

#include <memory>
#include <string>

namespace tavrel::emulator {

// The local link where the system has no local sockets (the console's
// "emulator" port on Windows): a TCP port on 127.0.0.1 whose number and two
// random tokens are written to a file only this user can read. A client first
// sends its token as a line; only then is it answered with the emulator's
// token and greeted, and names its rate in a hello line, as on the local
// socket. A client without the token is hung up on. The file is removed again
// when the line goes. The emulator's control desk over TCP (--control-tcp) is
// the same on a host and port of the user's choice; the file then is the
// secret a remote client holds a copy of.
// Where a TokenLine listens, and the option that asked for it (for messages).
struct TokenLinePlace {
    std::string host = "127.0.0.1";
    int port = 0; // any free port
    const char* option = "--local-tcp";
};

class TokenLine : public SocketLine {
public:
    // Null with the reason in `error`, also when another emulator already
    // serves the port the file names; a file left by one that ended is replaced.
    static std::unique_ptr<TokenLine> create(const std::string& file, std::string& error,
                                             Client client = Client::Line,
                                             const TokenLinePlace& where = {});
    ~TokenLine() override;

    long clientBaud() const override { return m_baud; }

protected:
    bool adopted(int fd) override;
    bool preambleDone(int fd) override;
    bool greeted() const override { return m_helloDone; }
    void left() override;

private:
    TokenLine(int listenFd, std::string file, std::string text)
        : SocketLine(listenFd), m_file(std::move(file)), m_text(std::move(text))
    {
    }
    std::string m_file;
    std::string m_text; // what the file says: our port and token
    std::string m_token;
    std::string m_welcome; // the proof and the greeting
    std::string m_line;    // the preamble line so far
    bool m_greeted = false;
    bool m_helloDone = false;
    long m_baud = 0;
    Client m_client = Client::Line;
};

} // namespace tavrel::emulator
