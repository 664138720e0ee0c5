#pragma once

#include "serial/TelnetCodec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

// The command codes of Telnet's COM-PORT-OPTION (RFC 2217): the client's
// requests; the server answers each with the code plus 100.
namespace rfc2217 {
constexpr std::uint8_t kSetBaudRate = 1;
constexpr std::uint8_t kSetDataSize = 2;
constexpr std::uint8_t kSetParity = 3;
constexpr std::uint8_t kSetStopSize = 4;
constexpr std::uint8_t kSetControl = 5;
constexpr std::uint8_t kNotifyLineState = 6;
constexpr std::uint8_t kNotifyModemState = 7;
constexpr std::uint8_t kPurgeData = 12;
constexpr std::uint8_t kServerAnswer = 100;

constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kOneStopBit = 1;
constexpr std::uint8_t kNoFlowControl = 1;
constexpr std::uint8_t kPurgeReceived = 1; // what the server received from the line
} // namespace rfc2217

// The Telnet side of an rfc2217:// port, without any I/O: the options the
// console asks for (BINARY both ways, SUPPRESS-GO-AHEAD both ways,
// COM-PORT-OPTION on its side), the replies to what the server asks, and the
// server's answers to the settings. Every other option is refused; an option
// already in the state asked for is not answered again, so no two ends loop.
class ComPortSession {
public:
    enum class State { Negotiating, Ready, ComPortRefused, BinaryRefused };

    // The requests that open the session.
    std::vector<std::uint8_t> opening();
    // Takes one event from the server; the replies it calls for go to `reply`.
    void handle(const TelnetEvent& event, std::vector<std::uint8_t>& reply);
    State state() const;

    // An 8-N-1 line without flow control at `baud` (0: the server says its rate).
    static std::vector<std::uint8_t> settings(long baud);
    // Asks the server to drop what it received from the line and has not sent.
    static std::vector<std::uint8_t> purgeInput();

    // The server's answer to a request (its value bytes), if it came.
    const std::optional<std::vector<std::uint8_t>>& answer(std::uint8_t command) const;
    // Line and modem state notifications taken from the server so far.
    int notifications() const { return m_notifications; }

private:
    // One option on one side: whether the console asked for it, whether the
    // server has answered, whether it is on.
    struct Option {
        bool asked = false;
        bool answered = false;
        bool on = false;
    };
    static constexpr int kOptions = 3; // BINARY, SUPPRESS-GO-AHEAD, COM-PORT-OPTION
    static int indexOf(std::uint8_t option);
    void handleOption(const TelnetEvent& event, std::vector<std::uint8_t>& reply);
    void handleComPort(const std::vector<std::uint8_t>& payload);

    std::array<Option, kOptions> m_ours{};   // the console WILL
    std::array<Option, kOptions> m_theirs{}; // the server WILL
    std::array<std::optional<std::vector<std::uint8_t>>, 13> m_answers{};
    int m_notifications = 0;
};

} // namespace tavrel
