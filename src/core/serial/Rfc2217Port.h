#pragma once

#include "serial/ByteStream.h"
#include "serial/Clock.h"
#include "serial/ComPortSession.h"
#include "serial/LineModel.h"
#include "serial/Port.h"
#include "serial/TelnetCodec.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {

// A serial port on a server that speaks Telnet's COM-PORT-OPTION (RFC 2217),
// named "rfc2217://HOST:PORT": ser2net with telnet(rfc2217), a device server.
// Opening negotiates BINARY both ways, SUPPRESS-GO-AHEAD and COM-PORT-OPTION
// (within 3 s, else the open fails naming the server), then sets the chosen
// rate, 8 data bits, no parity, one stop bit and no flow control, and checks
// the answers: a rate answered with another value fails the open; a setting
// left unanswered for a second is noted (takeNotes()) and assumed.
// The module's bytes go with every 255 doubled and come back undoubled; what
// else the server sends (line and modem state, option requests) is taken and
// answered here and never reaches a reader. Discarding input also asks the
// server to purge what it holds. drain() waits for a line model at the rate
// the server took. One thread uses a port.
class Rfc2217Port : public Port {
public:
    static constexpr const char* kScheme = "rfc2217://";
    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kNegotiateMs = 3000;
    static constexpr int kAnswerMs = 1000;

    static bool isRfc2217Name(const std::string& name);
    // Connects and negotiates; the line model is timed on `clock` (the
    // port's own steady clock when null).
    static std::unique_ptr<Rfc2217Port> open(const std::string& name, const std::string& baudText,
                                             OpenError& error, Clock* clock = nullptr);
    // The same over a stream already connected to `server` ("HOST:PORT", for
    // messages). A rate of 0 takes the server's own.
    static std::unique_ptr<Rfc2217Port> overStream(std::unique_ptr<ByteStream> stream,
                                                   const std::string& server, long baud,
                                                   OpenError& error, Clock* clock = nullptr);

    [[nodiscard]] int write(const std::uint8_t* data, int n) override;
    int read(std::uint8_t* buf, int n) override;
    [[nodiscard]] bool drain() override;
    void discardInput() override;
    bool disconnected() const override { return m_stream->closed(); }
    std::vector<std::string> takeNotes() override;

    // The rate the server took (the one asked when it did not answer).
    long rate() const { return m_rate; }
    const ComPortSession& session() const { return m_session; }

private:
    Rfc2217Port(std::unique_ptr<ByteStream> stream, std::string server, Clock* clock);
    Rfc2217Port(const Rfc2217Port&) = delete;
    Rfc2217Port& operator=(const Rfc2217Port&) = delete;

    [[nodiscard]] bool negotiate(OpenError& error);
    [[nodiscard]] bool configure(long baud, OpenError& error);
    [[nodiscard]] bool checkAnswers(long baud, OpenError& error);
    std::string closedCause() const;
    // Receives one chunk by untilMs and takes it apart: the data is kept for
    // readers, the rest handled. The count of raw bytes; 0 at the deadline
    // or when the stream has closed.
    int pump(std::int64_t untilMs);
    int takePending(std::uint8_t* buf, int n);
    void sendRaw(const std::vector<std::uint8_t>& bytes);
    Clock& clock() { return m_clock ? *m_clock : m_steady; }

    std::unique_ptr<ByteStream> m_stream;
    std::string m_server;
    SteadyClock m_steady;
    Clock* m_clock;
    TelnetCodec m_codec;
    ComPortSession m_session;
    std::deque<std::uint8_t> m_pending;
    std::string m_heardText; // the first data bytes, for a banner
    std::vector<std::string> m_notes;
    std::unique_ptr<LineModel> m_line;
    long m_rate = 0;
};

} // namespace tavrel
