/*
 * Parts a Telnet byte stream into data and commands, and builds the bytes that go the other way.
 * decode() feeds a state machine one byte at a time; its state and the half-built event live in
 * members, so a command may be split across calls at any byte. Option requests and complete
 * sub-negotiations come out as events, and sbByte() handles the bytes inside the latter.
 */
#include "serial/TelnetCodec.h"

namespace tavrel {

using namespace telnet;

void TelnetCodec::decode(const std::uint8_t* raw, std::size_t n, std::vector<std::uint8_t>& data,
                         std::vector<TelnetEvent>& events)
{
    for (std::size_t i = 0; i < n; ++i)
        decodeByte(raw[i], data, events);
}

void TelnetCodec::decodeByte(std::uint8_t b, std::vector<std::uint8_t>& data,
                             std::vector<TelnetEvent>& events)
{
    switch (m_state) {
    case State::Data:
        if (b == kIac) {
            m_state = State::Iac;
            m_heardTelnet = true;
        } else {
            data.push_back(b);
        }
        return;
    case State::Iac:
        // Right for a two-byte command; the branches below change it again when more bytes belong
        // to the command.
        m_state = State::Data;
        if (b == kIac) {
            data.push_back(kIac); // a doubled 255 is one data byte
        } else if (b >= kWill && b <= kDont) {
            m_verb = b;
            m_state = State::Verb;
        } else if (b == kSb) {
            m_state = State::SbOption;
        }
        return; // any other command carries nothing the console needs
    case State::Verb:
        events.push_back({TelnetEvent::Kind::Option, m_verb, b, {}});
        m_state = State::Data;
        return;
    case State::SbOption:
        m_sb = {TelnetEvent::Kind::SubNegotiation, kSb, b, {}};
        m_state = State::Sb;
        return;
    case State::Sb:
    case State::SbIac:
        sbByte(b, events);
        return;
    }
}

void TelnetCodec::sbByte(std::uint8_t b, std::vector<TelnetEvent>& events)
{
    // Payload bytes past kMaxPayload are dropped but still parsed, so the end is found and the
    // event goes out with a shortened payload.
    if (m_state == State::Sb) {
        if (b == kIac)
            m_state = State::SbIac;
        else if (m_sb.payload.size() < kMaxPayload)
            m_sb.payload.push_back(b);
        return;
    }
    // After an IAC inside a sub-negotiation: SE ends it, a second IAC is a 255.
    if (b == kIac) {
        if (m_sb.payload.size() < kMaxPayload)
            m_sb.payload.push_back(kIac);
        m_state = State::Sb;
        return;
    }
    if (b == kSe)
        events.push_back(std::move(m_sb));
    // Anything else ends a malformed sub-negotiation: it is dropped.
    m_sb = {};
    m_state = State::Data;
}

void TelnetCodec::encode(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& out)
{
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(data[i]);
        // 1, 255, 2 becomes 1, 255, 255, 2, so the reserve above is only a lower bound.
        if (data[i] == kIac)
            out.push_back(kIac);
    }
}

std::vector<std::uint8_t> TelnetCodec::request(std::uint8_t verb, std::uint8_t option)
{
    return {kIac, verb, option};
}

std::vector<std::uint8_t> TelnetCodec::subNegotiation(std::uint8_t option,
                                                      const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> out = {kIac, kSb, option};
    // Only the payload is doubled; the IAC bytes that frame it must stay single to be read as
    // commands.
    encode(payload.data(), payload.size(), out);
    out.push_back(kIac);
    out.push_back(kSe);
    return out;
}

} // namespace tavrel
