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

} // namespace tavrel::link
