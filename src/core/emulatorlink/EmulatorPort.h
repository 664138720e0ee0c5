#pragma once

#include "emulatorlink/ChildProcess.h"
#include "emulatorlink/LinkPlace.h"
#include "emulatorlink/LinkSocket.h"
#include "serial/Clock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {

// The built-in module: a local link to tavrel-emulator, found beside the
// console's own program (see EmulatorProgram.h for its name on each system).
//   "emulator": this user's lasting emulator, started when none runs
//     (headless for the command line, with its window for the console). Closing
//     the port only lets go of it: its screen, colours, card and open file stay.
//   "emulator:new": a fresh headless emulator with a temporary card, for this
//     port only; it ends when the port closes.
class EmulatorPort : public Port {
public:
    static constexpr int kChildEndWaitMs = 2000;
    static constexpr std::int64_t kMinDrainStepUs = 50;
    static constexpr const char* kName = "emulator";
    static constexpr const char* kNewName = "emulator:new";
    static constexpr int kStartTimeoutMs = 5000;
    static constexpr int kWelcomeTimeoutMs = 3000;

    static bool isEmulatorName(const std::string& name)
    {
        return name == kName || name == kNewName;
    }

    // `portText` is one of the two names; `headless`: no window (the command
    // line). An emulator started with its window opens it beside `beside`
    // ("X,Y,W,H" on the screen: the console's window), when given. Null with
    // the cause in `error` when it cannot be had. `options` go to the
    // emulator this starts ("--fault", "nak"); given for a lasting emulator
    // that already runs, they are refused (it keeps the options it has).
    [[nodiscard]] static std::unique_ptr<EmulatorPort>
    open(const std::string& portText, const std::string& baudText, bool headless, OpenError& error,
         const std::string& beside = {}, const std::vector<std::string>& options = {});
    // "emulator" with `program` instead of the one beside the console.
    [[nodiscard]] static std::unique_ptr<EmulatorPort> attachProgram(const std::string& program,
                                                                     const std::string& baudText,
                                                                     bool headless,
                                                                     OpenError& error);
    // The same, with its window beside `beside` if this starts it.
    [[nodiscard]] static std::unique_ptr<EmulatorPort>
    attachProgramBeside(const std::string& program, const std::string& baudText,
                        const std::string& beside, OpenError& error);
    // "emulator:new" with `program` instead of the one beside the console.
    [[nodiscard]] static std::unique_ptr<EmulatorPort> openProgram(const std::string& program,
                                                                   const std::string& baudText,
                                                                   bool headless, OpenError& error);

    // A port on a link already made at `baud` (0: not said); drain() waits on `clock`.
    EmulatorPort(std::unique_ptr<LinkSocket> link, Clock& clock, long baud = 0);
    ~EmulatorPort() override;

    [[nodiscard]] int write(const std::uint8_t* data, int n) override
    {
        return m_link->write(data, n);
    }
    int read(std::uint8_t* buf, int n) override;
    // Waits until the emulator has taken every byte written, within the write
    // time-out of what was still waiting.
    [[nodiscard]] bool drain() override;
    void discardInput() override { m_link->discardInput(); }
    bool disconnected() const override { return m_link->disconnected(); }

    // The emulator's process.
    long pid() const { return m_link->peerPid(); }
    // Where its link is (its control desk is beside it).
    const std::string& linkAddress() const { return m_linkAddress; }
    // Whether this open started the emulator with its window (not one that
    // ran already, nor one without a window).
    bool startedItsWindow() const { return m_startedItsWindow; }

private:
    // "emulator:new" with `options` for the emulator it starts.
    [[nodiscard]] static std::unique_ptr<EmulatorPort>
    openFresh(const std::string& program, const std::string& baudText, OpenError& error,
              const std::vector<std::string>& options);
    static std::unique_ptr<EmulatorPort>
    attachStarting(const std::string& program, const std::string& baudText, bool headless,
                   const std::string& beside, OpenError& error,
                   const std::vector<std::string>& options = {});
    // Asks a module of one run to end through its control desk, so that it
    // removes its card and link files itself (Windows can end a program only
    // abruptly), then ends it anyway.
    void endChild();
    static LinkSocket::Result connectAt(const std::string& address, const std::string& baudText,
                                        OpenError& error);

    std::unique_ptr<LinkSocket> m_link;
    Clock& m_clock;
    long m_baud = 0;
    std::unique_ptr<ChildProcess> m_child; // "emulator:new" only
    LinkPlace m_freshPlace;                // "emulator:new" only
    std::string m_linkAddress;
    bool m_startedItsWindow = false;
};

} // namespace tavrel
