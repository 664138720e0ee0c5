#pragma once

#include "emulatorlink/LinkSocket.h"
#include "serial/Clock.h"

#include <memory>
#include <string>

namespace tavrel {

// A control client of a running emulator: it sets the module's inputs, takes
// its screen and ends it through the emulator's control desk (see
// LinkHello.h), beside the module's line and never on it.
class EmulatorControl {
public:
    static constexpr int kWelcomeTimeoutMs = 3000;
    static constexpr int kAnswerTimeoutMs = 5000;
    static constexpr int kBusyWaitMs = 3000;            // another control client is served
    static constexpr long kMaxData = 16L * 1024 * 1024; // far above a 320 x 240 PNG

    enum class Reach { Connected, Absent, Failed };

    // The desk of the emulator whose link is at `linkAddress`; null with the
    // reason in `error` and `how` saying whether anybody serves there.
    static std::unique_ptr<EmulatorControl> reach(const std::string& linkAddress, Clock& clock,
                                                  Reach& how, std::string& error);
    // The desk an emulator offers over TCP (--control-tcp) at "HOST:PORT",
    // reached with the shared secret file it wrote ("PORT TOKEN PROOF"): the
    // client sends TOKEN as a line and goes on only when the desk answers
    // PROOF and its greeting. Null with the reason in `error`.
    static std::unique_ptr<EmulatorControl> reachTcp(const std::string& hostPort,
                                                     const std::string& secretFile, Clock& clock,
                                                     std::string& error);

    // Sends one request and reads its answer line ("ok", "ok N", "error
    // TEXT"); false with the reason in `error` when no whole answer came.
    bool ask(const std::string& request, std::string& answer, std::string& error);
    // The same for an answer "ok N" followed by N bytes, which go to `data`.
    // An "error" answer is true, with `data` empty.
    bool askData(const std::string& request, std::string& answer, std::string& data,
                 std::string& error);
    // Waits until the emulator has closed the desk's connection and no link
    // is left at `linkAddress`, at most timeoutMs.
    bool waitEnded(const std::string& linkAddress, int timeoutMs);

private:
    EmulatorControl(std::unique_ptr<Port> socket, Clock& clock)
        : m_socket(std::move(socket)), m_clock(clock)
    {
    }
    bool readLine(std::string& line, std::string& error);

    // Reads exactly `expected` from the desk within the welcome time-out.
    bool readExactly(const std::string& expected);

    std::unique_ptr<Port> m_socket;
    Clock& m_clock;
};

} // namespace tavrel
