#pragma once

#include "Motion.h"
#include "window/WindowPlace.h"

#include <cstdint>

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

// --adc-wave CH:sine|noise:AMPLITUDE:PERIOD and --pin-toggle PIN:PERIOD.
struct AdcWaveOption {
    int channel = 0;
    module::AdcWave wave;
};
struct PinToggleOption {
    int pin = 16;
    std::int64_t periodMs = 0;
};

struct EmulatorOptions {
    static constexpr long kHeadlessIdleExit = 600; // seconds

    bool pty = false;
    std::string link;    // --link: a symbolic link to the terminal
    std::string tcpHost; // --tcp HOST:PORT
    int tcpPort = -1;
    std::string local;          // --local PATH: the local link's socket
    bool localTcp = false;      // --local-tcp FILE: the link on loopback TCP, named in FILE
    std::string com;            // --com PORT: a COM port (Windows)
    std::string controlTcpHost; // --control-tcp HOST:PORT: the control desk over TCP
    int controlTcpPort = -1;
    std::string controlSecret; // --control-secret FILE: its port and tokens, written there
    std::string sdFolder;      // empty: the user's card for --local, else a new temporary folder
    bool newCard = false;      // --new-card: a temporary card even with --local
    bool headless = false;
    std::string screenshot;
    std::string trace;     // --trace FILE: what crossed the line, in the console's trace format
    long baud = 0;         // --baud: the line's rate when the client does not say it; 0 none
    bool lineRate = false; // --line-rate (or --baud): pace bytes at the line's rate
    Fault fault;
    std::vector<AdcWaveOption> adcWaves; // later ones for the same channel win
    std::vector<PinToggleOption> pinToggles;
    long printScreenMs = 35000; // --print-screen-ms: how long Print Screen writes its file
    long parentPid = 0;         // --parent: end when this process is gone; 0 for none
    long idleExit = -1;         // --idle-exit seconds; -1: the default (600 headless, else never)
    std::optional<ScreenRect> beside; // --beside: where the window must not cover
    bool help = false;
    bool version = false; // --version: print "tavrel-emulator VERSION" and exit

    // Seconds without a client after which the emulator ends; 0 for never.
    long idleExitSeconds() const
    {
        return idleExit >= 0 ? idleExit : (headless ? kHeadlessIdleExit : 0);
    }

    // Parses the arguments after the program name. Nullopt with the reason in
    // `error` when they are wrong.
    static std::optional<EmulatorOptions> parse(const std::vector<std::string>& args,
                                                std::string& error);
    static const char* usage();
};

} // namespace tavrel::emulator
