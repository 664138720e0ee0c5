#pragma once

#include "serial/ChildProcess.h"
#include "serial/PosixPort.h"

#include <memory>
#include <string>

namespace tavrel {

// The port text "emulator": starts tavrel-emulator from the console's own
// folder on a pseudo-terminal, opens its terminal like any serial device,
// and ends the emulator when the port is closed.
class EmulatorPort : public Port {
public:
    static constexpr const char* kName = "emulator";
    static constexpr const char* kProgram = "tavrel-emulator";
    static constexpr int kStartTimeoutMs = 5000;

    static bool isEmulatorName(const std::string& name) { return name == kName; }

    // `headless`: no window (the command line); otherwise the emulator shows
    // its screen. Null with the cause in `error` when it cannot be started.
    static std::unique_ptr<EmulatorPort> open(const std::string& baudText, bool headless,
                                              OpenError& error);
    // The same, starting `program` instead of the one beside the console.
    static std::unique_ptr<EmulatorPort> openProgram(const std::string& program,
                                                     const std::string& baudText, bool headless,
                                                     OpenError& error);
    ~EmulatorPort() override;

    int write(const std::uint8_t* data, int n) override { return m_port->write(data, n); }
    int read(std::uint8_t* buf, int n) override;
    bool drain() override { return m_port->drain(); }
    void discardInput() override { m_port->discardInput(); }
    bool disconnected() const override { return m_port->disconnected(); }

    pid_t pid() const { return m_child->pid(); }

private:
    EmulatorPort(std::unique_ptr<ChildProcess> child, std::unique_ptr<PosixPort> port);
    std::unique_ptr<ChildProcess> m_child;
    std::unique_ptr<PosixPort> m_port;
};

} // namespace tavrel
