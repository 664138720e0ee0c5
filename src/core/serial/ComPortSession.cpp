/*
 * Keeps the Telnet option state of a remote serial port and builds the bytes to send, leaving the
 * sending to the caller. The caller sends opening() first, then feeds each server event to
 * handle() and sends the replies it appends. state() derives progress from the option flags alone,
 * while answers to the settings are stored by command code and read through answer().
 */
#include "serial/ComPortSession.h"

namespace tavrel {

using namespace telnet;
using namespace rfc2217;

namespace {

// The position here indexes the two tables below and both option arrays, and state() uses
// positions 0 and 2 directly, so the order must stay the same in all of them.
constexpr std::uint8_t kOptionCodes[] = {kBinary, kSuppressGoAhead, kComPortOption};
// Which options the console wants on each side.
constexpr bool kWantOurs[] = {true, true, true};
// The last entry is false because only the console's side offers COM-PORT-OPTION: a server's WILL
// for it is answered with DONT.
constexpr bool kWantTheirs[] = {true, true, false};

void append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace

int ComPortSession::indexOf(std::uint8_t option)
{
    for (int i = 0; i < kOptions; ++i)
        if (kOptionCodes[i] == option)
            return i;
    return -1;
}

std::vector<std::uint8_t> ComPortSession::opening()
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < kOptions; ++i) {
        if (kWantOurs[i]) {
            append(out, TelnetCodec::request(kWill, kOptionCodes[i]));
            // Marks the request as pending, so that handleOption takes the server's next word on
            // this option as the answer and does not reply to it.
            m_ours[i].asked = true;
        }
        if (kWantTheirs[i]) {
            append(out, TelnetCodec::request(kDo, kOptionCodes[i]));
            m_theirs[i].asked = true;
        }
    }
    return out;
}

void ComPortSession::handle(const TelnetEvent& event, std::vector<std::uint8_t>& reply)
{
    if (event.kind == TelnetEvent::Kind::Option)
        handleOption(event, reply);
    else if (event.option == kComPortOption)
        handleComPort(event.payload);
    // A sub-negotiation of an option that is not on carries nothing for us.
}

void ComPortSession::handleOption(const TelnetEvent& event, std::vector<std::uint8_t>& reply)
{
    // DO and DONT speak of the console's side, WILL and WONT of the server's own.
    const bool aboutOurs = event.verb == kDo || event.verb == kDont;
    const bool enable = event.verb == kDo || event.verb == kWill;
    const int i = indexOf(event.option);
    const bool wanted = i >= 0 && (aboutOurs ? kWantOurs[i] : kWantTheirs[i]);
    if (!wanted) {
        // Refused; a request to turn something off needs no answer.
        if (enable)
            append(reply, TelnetCodec::request(aboutOurs ? kWont : kDont, event.option));
        return;
    }
    Option& o =
        aboutOurs ? m_ours[static_cast<std::size_t>(i)] : m_theirs[static_cast<std::size_t>(i)];
    // True only for the first word after our request. DO after our WILL just turns the option on;
    // a later DONT is a new request and is acknowledged with WONT.
    const bool wasAsked = o.asked && !o.answered;
    // Set before the early return below, because a refusal finds the option already off. Without
    // it state() would stay at Negotiating after a WONT or DONT.
    o.answered = true;
    if (o.on == enable)
        return; // already so: no answer, or the two ends would loop
    o.on = enable;
    if (!wasAsked) {
        const std::uint8_t verb = aboutOurs ? (enable ? kWill : kWont) : (enable ? kDo : kDont);
        append(reply, TelnetCodec::request(verb, event.option));
    }
}

void ComPortSession::handleComPort(const std::vector<std::uint8_t>& payload)
{
    if (payload.empty() || payload[0] < kServerAnswer)
        return; // a request of the server's (a signature) is not served
    // Code 101 is the answer to request 1, the baud rate.
    const int command = payload[0] - kServerAnswer;
    if (command == kNotifyLineState || command == kNotifyModemState) {
        ++m_notifications;
        return;
    }
    // Codes beyond the table are dropped. A repeated answer replaces the earlier one, and an
    // answer without value bytes is stored as an empty vector, distinct from no answer.
    if (command < static_cast<int>(m_answers.size()))
        m_answers[static_cast<std::size_t>(command)] =
            std::vector<std::uint8_t>(payload.begin() + 1, payload.end());
}

ComPortSession::State ComPortSession::state() const
{
    const Option& comPort = m_ours[2];
    const Option& binaryOut = m_ours[0];
    const Option& binaryIn = m_theirs[0];
    // Refusals are tested before readiness, so an option turned off later also takes a Ready
    // session to a refused state. SUPPRESS-GO-AHEAD is not consulted: the session can be Ready
    // without it.
    if (comPort.answered && !comPort.on)
        return State::ComPortRefused;
    if ((binaryOut.answered && !binaryOut.on) || (binaryIn.answered && !binaryIn.on))
        return State::BinaryRefused;
    if (comPort.on && binaryOut.on && binaryIn.on)
        return State::Ready;
    return State::Negotiating;
}

std::vector<std::uint8_t> ComPortSession::settings(long baud)
{
    const auto rate = static_cast<std::uint32_t>(baud > 0 ? baud : 0);
    // The rate goes out as four bytes, highest first: 115200 is 0x0001C200, sent as 0, 1, 194, 0.
    // A negative rate is sent as 0.
    std::vector<std::uint8_t> out = TelnetCodec::subNegotiation(
        kComPortOption,
        {kSetBaudRate, static_cast<std::uint8_t>(rate >> 24), static_cast<std::uint8_t>(rate >> 16),
         static_cast<std::uint8_t>(rate >> 8), static_cast<std::uint8_t>(rate)});
    append(out, TelnetCodec::subNegotiation(kComPortOption, {kSetDataSize, 8}));
    append(out, TelnetCodec::subNegotiation(kComPortOption, {kSetParity, kParityNone}));
    append(out, TelnetCodec::subNegotiation(kComPortOption, {kSetStopSize, kOneStopBit}));
    append(out, TelnetCodec::subNegotiation(kComPortOption, {kSetControl, kNoFlowControl}));
    return out;
}

std::vector<std::uint8_t> ComPortSession::purgeInput()
{
    return TelnetCodec::subNegotiation(kComPortOption, {kPurgeData, kPurgeReceived});
}

const std::optional<std::vector<std::uint8_t>>& ComPortSession::answer(std::uint8_t command) const
{
    // Static because a reference is returned: it must outlive the call when the code is outside
    // the table.
    static const std::optional<std::vector<std::uint8_t>> kNone;
    return command < m_answers.size() ? m_answers[command] : kNone;
}

} // namespace tavrel
