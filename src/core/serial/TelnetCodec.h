#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

// Telnet's framing of a byte stream, without any I/O: the data bytes with
// every 255 (IAC) doubled, option requests (IAC WILL/WONT/DO/DONT option)
// and sub-negotiations (IAC SB option ... IAC SE) between them. The decoder
// keeps its state between chunks, so a command or a doubled 255 may be split
// anywhere across reads.
namespace telnet {
constexpr std::uint8_t kIac = 255;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kSe = 240;

constexpr std::uint8_t kBinary = 0;
constexpr std::uint8_t kSuppressGoAhead = 3;
constexpr std::uint8_t kComPortOption = 44;
} // namespace telnet

// What the far end said besides data.
struct TelnetEvent {
    enum class Kind { Option, SubNegotiation };
    Kind kind = Kind::Option;
    std::uint8_t verb = 0;             // WILL, WONT, DO or DONT (Option)
    std::uint8_t option = 0;           // the option the request or sub-negotiation is about
    std::vector<std::uint8_t> payload; // the sub-negotiation's bytes, 255s undoubled
};

class TelnetCodec {
public:
    // A sub-negotiation longer than this keeps only its first bytes: the
    // options the console speaks send a few bytes, and a flood costs no memory.
    static constexpr std::size_t kMaxPayload = 64;

    // Appends the data bytes of `n` raw bytes to `data` and what else they
    // said to `events`. Other commands (NOP, GA, BREAK...) are dropped.
    void decode(const std::uint8_t* raw, std::size_t n, std::vector<std::uint8_t>& data,
                std::vector<TelnetEvent>& events);
    // Whether anything that only Telnet sends (an IAC) has been seen.
    bool heardTelnet() const { return m_heardTelnet; }
    // Drops a command begun and not ended (the stream starts anew).
    void reset() { m_state = State::Data; }

    // Data with every 255 doubled, appended to `out`.
    static void encode(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& out);
    // IAC verb option.
    static std::vector<std::uint8_t> request(std::uint8_t verb, std::uint8_t option);
    // IAC SB option payload (255s doubled) IAC SE.
    static std::vector<std::uint8_t> subNegotiation(std::uint8_t option,
                                                    const std::vector<std::uint8_t>& payload);

private:
    enum class State { Data, Iac, Verb, SbOption, Sb, SbIac };
    void decodeByte(std::uint8_t b, std::vector<std::uint8_t>& data,
                    std::vector<TelnetEvent>& events);
    void sbByte(std::uint8_t b, std::vector<TelnetEvent>& events);

    State m_state = State::Data;
    std::uint8_t m_verb = 0;
    TelnetEvent m_sb;
    bool m_heardTelnet = false;
};

} // namespace tavrel
