#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrel::emulator {

// How the emulator misbehaves on purpose, for tests of the console's answers.
struct Fault {
    enum class Kind { None, Silent, Nak, Garbage, Slow, HangupAfter };
    Kind kind = Kind::None;
    long value = 0; // milliseconds for Slow, a byte count for HangupAfter
};

struct EmulatorOptions {
    bool pty = false;
    std::string link;    // --link: a symbolic link to the terminal
    std::string tcpHost; // --tcp HOST:PORT
    int tcpPort = -1;
    std::string sdFolder; // empty: a new temporary folder
    bool headless = false;
    std::string screenshot;
    std::string trace; // --trace FILE: what crossed the line, in the console's trace format
    long baud = 0; // 0: no pacing
    Fault fault;
    long parentPid = 0; // --parent: end when this process is gone; 0 for none
    bool help = false;

    // Parses the arguments after the program name. Nullopt with the reason in
    // `error` when they are wrong.
    static std::optional<EmulatorOptions> parse(const std::vector<std::string>& args,
                                                std::string& error);
    static const char* usage();
};

} // namespace tavrel::emulator
