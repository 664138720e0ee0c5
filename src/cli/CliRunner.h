#pragma once

#include "CliCommand.h"
#include "CliResults.h"
#include "JunitReport.h"
#include "TextOperator.h"
#include "link/SerialLink.h"
#include "serial/Clock.h"
#include "traffic/TraceFile.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// Exit statuses of tavrel-cli.
enum CliExit {
    kExitOk = 0,
    kExitUsage = 1,   // the command line is wrong, the port could not be opened, or the
                      // trace file cannot be written
    kExitRefused = 2, // refused before anything was sent
    kExitFailed = 3,  // the module answered something else, or nothing, or an abort
    kExitClosed = 4,  // the line was closed at the far end: the run stops there
};

// Runs one command, or a script of them, on one port opened as Open Port
// opens it and closed as Close Port closes it at the end.
class CliRunner {
public:
    CliRunner(PortOpener opener, Clock& clock, TextOperator& op);
    ~CliRunner();

    int run(const std::vector<std::string>& argv);
    // A session (tavrel-cli --serve, the Python package): the run's options
    // without a command, the port opened at once; then one command at a time,
    // each with its JSON object. 0 when the port is open, else the exit status.
    int openSession(const std::vector<std::string>& options);
    int runSessionCommand(const std::vector<std::string>& words);
    // The JSON object of the last command run (empty before the first).
    const std::string& lastResult() const { return m_lastResult; }
    // How to open ports when the run gives options for the emulator it
    // starts (--emulator-option, TAVREL_EMULATOR_OPTIONS); without it such
    // options are refused.
    void setOpenerWithOptions(std::function<PortOpener(std::vector<std::string>)> make)
    {
        m_openerWithOptions = std::move(make);
    }
    static std::string helpText();

private:
    int runArguments(const std::vector<std::string>& argv);
    int runWords(const std::vector<std::string>& words, bool inScript);
    // Runs a known command's procedure; its exit status.
    int runCommand(const CliCommand& command, std::vector<std::string> args);
    // The command's status once it ran: the line's end, a stop, the trace.
    int commandExit(Outcome outcome, SerialLink::LineEnd line);
    // Refuses a flag-like word given to a command that reads no options.
    bool refuseFlagWords(const CliCommand& command, const std::vector<std::string>& args);
    // --json: the result of the command that just ran, as its line shows it.
    ResultLine resultLine(const std::string& command, const std::vector<std::string>& args,
                          long long sent, const CommandResult& result, const CliEnv& env,
                          SerialLink::LineEnd line, int exit) const;
    // A result line begun: the script line, the words, the time it started.
    ResultLine startedLine(const std::optional<std::string>& command,
                           const std::vector<std::string>& args, int exit) const;
    void printResult(const ResultLine& line);
    // --json: the object of a line refused before any command ran.
    void printRefusal(const std::optional<std::string>& command,
                      const std::vector<std::string>& args, const std::string& error, int exit);
    // Refuses the run or a line of it with `text` on standard error (and its
    // object under --json); returns `exit`.
    int refuseRun(const std::string& text, int exit);
    // A command (or line) starts now: its "started" and "ms".
    void markStart();
    // Counts the command in the summary; says a failure's line on standard error.
    void noteExit(const std::string& command, int exit);
    void printSummary(int exit);
    // `name` says where the script comes from, for a message that it cannot be read.
    int runScript(std::istream& in, const std::string& name);
    // Opens the port the first time a command needs it.
    bool ensurePort();
    // Says once that the port is the emulator because none was given.
    void sayDefaultPort();
    // Where the link of the emulator on the run's port is (see CliEnv).
    std::string emulatorLink(std::string& error, bool start);
    // The emulator's options, for an emulator port only; an exit status
    // other than 0 when they are refused.
    int takeEmulatorOptions(const std::string& port, std::vector<std::string> given);
    // --junit: writes the report; false (said) when it cannot be written.
    bool writeJunit();
    // Whether the trace could not be written; says so once.
    bool traceFailed();

    PortOpener m_opener;
    std::function<PortOpener(std::vector<std::string>)> m_openerWithOptions;
    std::string m_junitPath; // --junit: the report's file
    JunitReport m_junit;
    std::string m_lineText;             // the script line (or the command's words) running
    std::unique_ptr<TraceFile> m_trace; // --trace: every byte of the run
    std::string m_traceName;
    bool m_traceReported = false;
    SerialLink m_link;
    Clock& m_clock;
    TextOperator& m_op;
    CliState m_state;
    std::vector<CliCommand> m_commands;
    bool m_portFailed = false;
    std::string m_emulatorLink;     // the emulator's link, once its port is open
    bool m_json = false;            // --json: JSON Lines instead of the text
    bool m_failFast = false;        // --fail-fast: a script stops at its first failure
    bool m_portFromDefault = false; // neither --port nor TAVREL_PORT: say so once
    int m_line = 0;                 // the script line running; 0 for one command
    std::string m_started;          // when the running command started, ISO 8601
    std::int64_t m_startedMs = 0;   // the same on the run's clock
    long long m_sent = 0;           // bytes written on the port, all commands
    int m_commandCount = 0;
    bool m_session = false;    // openSession: no command comes with the options
    bool m_lineClosed = false; // a session's line was closed at the far end
    std::string m_lastResult;  // the last command's JSON object
    int m_failedCount = 0;
};

} // namespace tavrel
