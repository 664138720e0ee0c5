// Opening an rfc2217:// port: the Telnet negotiation and the line settings.
#include "serial/NetworkName.h"
#include "serial/Rfc2217Port.h"
#include "serial/TcpStream.h"

#include "protocol/Numbers.h"

#include <algorithm>

namespace tavrel {

namespace {

using namespace rfc2217;

// A setting the server answers with one byte, and the byte asked.
struct ByteSetting {
    std::uint8_t command;
    const char* name;
    std::uint8_t value;
};
// configure() waits for an answer to each row, and checkAnswers() fails the open on an answer that
// differs from the row's value, so a row added here changes both. The rate is kept out because its
// value takes four bytes.
constexpr ByteSetting kByteSettings[] = {
    {kSetDataSize, "SET-DATASIZE", 8},
    {kSetParity, "SET-PARITY", kParityNone},
    {kSetStopSize, "SET-STOPSIZE", kOneStopBit},
    {kSetControl, "SET-CONTROL", kNoFlowControl},
};

long rateOf(const std::vector<std::uint8_t>& value)
{
    // Any size but four gives -1, which no positive rate equals, so a malformed answer to a rate
    // that was asked fails the open.
    if (value.size() != 4)
        return -1;
    // The bytes come highest first: 0, 1, 194, 0 gives 65536 + 49664 = 115200. Each is widened to
    // 32 unsigned bits before its shift, so a top byte of 128 or more does not run into a sign
    // bit.
    return static_cast<long>((std::uint32_t{value[0]} << 24) | (std::uint32_t{value[1]} << 16) |
                             (std::uint32_t{value[2]} << 8) | std::uint32_t{value[3]});
}

// The printable part of what a server said, on one line.
std::string printable(const std::string& text)
{
    // A run of control or non-ASCII bytes becomes one space, and none at the start: CR LF, "Port",
    // CR LF, "busy", CR LF comes out as "Port busy" once the trailing space is cut.
    std::string out;
    for (const char c : text)
        if (c >= 32 && c < 127)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

std::unique_ptr<Rfc2217Port> Rfc2217Port::open(const std::string& name, const std::string& baudText,
                                               OpenError& error, Clock* clock)
{
    error = {};
    NetworkName where;
    if (!parseNetworkName(name, kScheme, where, error))
        return nullptr;
    std::string cause;
    std::unique_ptr<TcpStream> stream =
        TcpStream::connect(where.host, where.service, kConnectTimeoutMs, cause);
    if (!stream) {
        error = {OpenStep::Create, cause};
        return nullptr;
    }
    return overStream(std::move(stream), where.server(), textToLong(baudText), error, clock);
}

std::unique_ptr<Rfc2217Port> Rfc2217Port::overStream(std::unique_ptr<ByteStream> stream,
                                                     const std::string& server, long baud,
                                                     OpenError& error, Clock* clock)
{
    error = {};
    std::unique_ptr<Rfc2217Port> port(new Rfc2217Port(std::move(stream), server, clock));
    // The order matters: the settings go out only once negotiate() has seen the session Ready. On
    // failure the port goes, and the stream it owns with it; the reason is already in `error`.
    if (!port->negotiate(error) || !port->configure(baud, error))
        return nullptr;
    // Made last, because checkAnswers() settles m_rate. Until then m_line is null, which write()
    // and drain() allow for.
    port->m_line = std::make_unique<LineModel>(port->clock(), port->m_rate);
    return port;
}

std::string Rfc2217Port::closedCause() const
{
    const std::string said = printable(m_heardText);
    if (said.empty() || saysPortInUse(said))
        return kPortInUse; // it closed before taking anything, or said so
    return "The server at " + m_server + " closed the connection: \"" + said + "\"";
}

bool Rfc2217Port::negotiate(OpenError& error)
{
    sendRaw(m_session.opening());
    const std::int64_t until = m_stream->nowMs() + kNegotiateMs;
    // A chunk may carry only part of the exchange, so the state is looked at again after each. All
    // chunks share one deadline: a server that keeps sending cannot extend it.
    while (m_session.state() == ComPortSession::State::Negotiating && !m_stream->closed() &&
           m_stream->nowMs() < until)
        pump(until);
    switch (m_session.state()) {
    case ComPortSession::State::Ready:
        return true;
    case ComPortSession::State::ComPortRefused:
        error = {OpenStep::Create, "The server at " + m_server +
                                       " refuses RFC 2217 serial port control (COM-PORT-OPTION); "
                                       "a raw TCP port is socket://" +
                                       m_server + "."};
        return false;
    case ComPortSession::State::BinaryRefused:
        error = {OpenStep::Create,
                 "The server at " + m_server + " refuses Telnet binary transmission."};
        return false;
    case ComPortSession::State::Negotiating:
        break;
    }
    // Only an unfinished negotiation gets here. A close is looked at first, as it explains more
    // than the time-out does; then having heard any Telnet command tells a server that left the
    // option unsettled from a service that does not speak Telnet.
    if (m_stream->closed())
        error = {OpenStep::Create, closedCause()};
    else if (!m_codec.heardTelnet())
        error = {OpenStep::Create, "The server at " + m_server +
                                       " is not an RFC 2217 server: it did not negotiate "
                                       "Telnet within 3 s."};
    else
        error = {OpenStep::Create, "The server at " + m_server +
                                       " did not take RFC 2217 serial port control "
                                       "(COM-PORT-OPTION) within 3 s."};
    return false;
}

bool Rfc2217Port::configure(long baud, OpenError& error)
{
    sendRaw(ComPortSession::settings(baud));
    const std::int64_t until = m_stream->nowMs() + kAnswerMs;
    const auto allAnswered = [this] {
        if (!m_session.answer(kSetBaudRate))
            return false;
        return std::all_of(
            std::begin(kByteSettings), std::end(kByteSettings),
            [this](const ByteSetting& s) { return m_session.answer(s.command).has_value(); });
    };
    // Running out of time is no failure here: checkAnswers() turns each missing answer into a
    // note. A close is one, even when all the answers came before it.
    while (!allAnswered() && !m_stream->closed() && m_stream->nowMs() < until)
        pump(until);
    if (m_stream->closed()) {
        error = {OpenStep::Create, closedCause()};
        return false;
    }
    return checkAnswers(baud, error);
}

bool Rfc2217Port::checkAnswers(long baud, OpenError& error)
{
    const std::string from = "The server at " + m_server;
    m_rate = baud > 0 ? baud : 0;
    if (const auto& answer = m_session.answer(kSetBaudRate)) {
        const long taken = rateOf(*answer);
        // With no positive rate asked, the server's own is taken. Otherwise the match must be
        // exact: 115200 asked and 9600 answered ends the open.
        if (baud > 0 && taken != baud) {
            error = {OpenStep::SetState, from + " set the rate to " + std::to_string(taken) +
                                             " baud, not " + std::to_string(baud) + "."};
            return false;
        }
        m_rate = taken;
    } else {
        m_notes.push_back(from +
                          " did not answer SET-BAUDRATE within 1 s; the line is counted at " +
                          std::to_string(m_rate) + " baud.");
    }
    for (const ByteSetting& s : kByteSettings) {
        const auto& answer = m_session.answer(s.command);
        if (!answer) {
            m_notes.push_back(from + " did not answer " + s.name + " within 1 s.");
            continue;
        }
        if (answer->size() != 1 || answer->front() != s.value) {
            // front() on an empty answer is undefined, so -1 stands for it in the message. A 7 in
            // answer to SET-DATASIZE reads "with 7, not 8".
            const int said = answer->empty() ? -1 : answer->front();
            error = {OpenStep::SetState, from + " answered " + s.name + " with " +
                                             std::to_string(said) + ", not " +
                                             std::to_string(s.value) + "."};
            return false;
        }
    }
    return true;
}

} // namespace tavrel
