#pragma once

// A running tavrel-emulator for end-to-end tests: the console's own code
// talks to it over a real pseudo-terminal.
//
//   tavrel::test::EmulatorProcess emu(EmulatorProcess::Options().withScreenshot());
//   ASSERT_TRUE(emu.ready()) << emu.error();
//   EXPECT_EQ(tavrel::clearScreen(emu.ctx()), tavrel::Outcome::Done);
//   std::string png = emu.screenshot(); // the PNG's path once written
//
// The emulator is started headless as
//   tavrel-emulator --pty --headless [--sd DIR] [--fault MODE] [--screenshot FILE]
// its terminal is opened with PosixPort at 115200 baud, and it is ended when
// the fixture goes (SIGTERM, then SIGKILL). Unpaced, it reads as fast as it
// is written to, so the port drains by the terminal's own account (nothing
// on a pseudo-terminal) and big pictures cost no line time. Options().paced()
// paces it (--baud) and drains by the line model, as a console does on a
// pseudo-terminal or socket://; Options().overTcp() uses --tcp and socket://.

#include "RecordingOperator.h"
#include "commands/Command.h"
#include "emulatorlink/ChildProcess.h"
#include "serial/Clock.h"
#include "serial/PosixPort.h"

#include <memory>
#include <string>
#include <vector>

namespace tavrel::test {

class EmulatorProcess {
public:
    struct Options {
        std::string sdFolder;    // --sd; empty: the emulator's own temporary folder
        std::string faultMode;   // --fault, e.g. "nak", "slow=700"; empty: none
        bool screenshot = false; // --screenshot into the fixture's own folder
        std::vector<std::string> extraArgs;
        bool openPort = true; // false: leave the terminal for another program (tavrel-cli)
        long baud = 0;        // --baud and the line model at it; 0: unpaced
        bool tcp = false;     // --tcp 127.0.0.1:0 and socket:// instead of a pseudo-terminal

        // Chainable: EmulatorProcess emu(Options().fault("nak").withScreenshot());
        Options& sd(std::string folder)
        {
            sdFolder = std::move(folder);
            return *this;
        }
        Options& fault(std::string mode)
        {
            faultMode = std::move(mode);
            return *this;
        }
        Options& withScreenshot()
        {
            screenshot = true;
            return *this;
        }
        Options& withoutPort()
        {
            openPort = false;
            return *this;
        }
        Options& paced(long rate)
        {
            baud = rate;
            return *this;
        }
        Options& overTcp()
        {
            tcp = true;
            return *this;
        }
        Options& args(std::vector<std::string> more)
        {
            extraArgs = std::move(more);
            return *this;
        }
    };

    EmulatorProcess() : EmulatorProcess(Options{}) {}
    explicit EmulatorProcess(Options options);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // True when the emulator runs and (unless openPort was false) its terminal
    // is open; error() says why not.
    bool ready() const { return m_error.empty() && !m_ptyPath.empty(); }
    pid_t pid() const { return m_child ? m_child->pid() : -1; }
    const std::string& error() const { return m_error; }
    // The terminal's path, or HOST:PORT over TCP.
    const std::string& ptyPath() const { return m_ptyPath; }

    // What a command procedure needs: the open terminal, the real clock and a
    // recording operator (its status() holds the status window's text).
    CommandContext& ctx() { return m_ctx; }
    Port& port() { return m_line; }
    RecordingOperator& op() { return m_op; }

    // Asks for a screenshot (SIGUSR1) and waits up to timeoutMs for it.
    // Returns the PNG's path, or empty when none came.
    std::string screenshot(int timeoutMs = 5000);

    // Closes the terminal (as Close Port does) and leaves the emulator running;
    // ctx() then acts as with no port open.
    void closePort();
    // Ends the emulator now (as the destructor would); the port is closed first.
    void stop();

private:
    Options m_options;
    std::string m_folder; // the fixture's scratch folder (screenshots)
    std::string m_error;
    std::string m_ptyPath;
    std::unique_ptr<ChildProcess> m_child;
    // The context's port: the open terminal, or no port before the start and after stop().
    struct LinePort : Port {
        Port* target = nullptr;
        mutable NoPort none;
        Port& use() const { return target ? *target : none; }
        int write(const std::uint8_t* data, int n) override { return use().write(data, n); }
        int read(std::uint8_t* buf, int n) override { return use().read(buf, n); }
        bool drain() override { return use().drain(); }
        void discardInput() override { use().discardInput(); }
        bool disconnected() const override { return use().disconnected(); }
    };

    std::unique_ptr<Port> m_port;
    LinePort m_line;
    SteadyClock m_clock;
    RecordingOperator m_op;
    CommandContext m_ctx;
};

// The path of tavrel-emulator as built beside the tests.
const char* emulatorProgram();

} // namespace tavrel::test
