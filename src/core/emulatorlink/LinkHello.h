#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::link {

// The first words on the local link between a client and the emulator. The
// emulator greets the one client it serves with kWelcome (a client it refuses
// is closed without a word); the client then sends its hello line, which names
// the rate it opened the line with. Every byte after the hello is the line's.
inline constexpr std::string_view kWelcome = "tavrel-emulator link 1\n";
inline constexpr std::size_t kMaxHello = 64;

// "tavrel-link 1 baud=115200\n"
std::string helloLine(long baud);
// The rate a hello line (without its line end) names; nullopt when it is not one.
std::optional<long> parseHello(std::string_view line);

// The emulator's control desk: a second address beside the link's, in the
// same private folder and with the same checks (on Windows a file of its own
// with its own port and tokens). A control client says kControlHello instead
// of the link's hello; then each request is a line ("set adc 1 512", "set pin
// 16 high", "screenshot", "stop") answered by a line, "ok" or "error TEXT";
// "screenshot" is answered "ok N" and N bytes of PNG. The desk never touches
// the module's byte stream.
inline constexpr std::string_view kControlHello = "tavrel-control 1";
inline constexpr std::size_t kMaxControlLine = 128; // a request or an answer line
std::string controlAddress(const std::string& linkAddress);

// Where the system has no local sockets (Windows), the link is a TCP port on
// 127.0.0.1. The emulator writes its port and two random tokens to a file
// only the user can read ("PORT TOKEN PROOF\n"). A client first sends TOKEN
// as a line of its own; only a client that knows it is answered, with PROOF
// as a line and then the greeting. Anyone on the machine can reach the port,
// but only this user can read the tokens: the emulator serves only this
// user's programs, and a client sends nothing of the line's to a program
// that took the port over after the emulator ended.
inline constexpr std::size_t kTokenLength = 32; // hexadecimal digits
// The socket buffer each end asks for (the client's send buffer, the
// emulator's receive buffer), so that a writer cannot run far ahead of the
// emulator; and a bound on what both may hold together, as systems round the
// sizes up (measured under Wine on Linux: 12.5 KiB).
inline constexpr int kTcpBuffer = 4096;
inline constexpr long kTcpHeldAtMost = 4 * kTcpBuffer;

struct TcpAddress {
    int port = 0;
    std::string token; // the client's
    std::string proof; // the emulator's
};
std::string addressFileText(const TcpAddress& address);
// The address a link file holds; nullopt when it is not one.
std::optional<TcpAddress> parseAddressFile(std::string_view text);
// A new token from the system's random source.
std::string newToken();
// What the emulator answers a client that sent the token: the proof, then the greeting.
std::string tcpWelcome(const TcpAddress& address);

} // namespace tavrel::link
