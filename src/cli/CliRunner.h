#pragma once

#include "CliCommand.h"
#include "TextOperator.h"
#include "serial/Clock.h"
#include "serial/SerialLink.h"
#include "traffic/TraceFile.h"

#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {

// Exit statuses of tavrel-cli.
enum CliExit {
    kExitOk = 0,
    kExitUsage = 1,   // the command line is wrong, or the port could not be opened
    kExitRefused = 2, // refused before anything was sent
    kExitFailed = 3,  // the module answered something else, or nothing, or an abort
};

// Runs one command, or a script of them, on one port opened as Open Port
// opens it and closed as Close Port closes it at the end.
class CliRunner {
public:
    CliRunner(PortOpener opener, Clock& clock, TextOperator& op);
    ~CliRunner();

    int run(const std::vector<std::string>& argv);
    static std::string helpText();

private:
    int runWords(const std::vector<std::string>& words, bool inScript);
    // `name` says where the script comes from, for a message that it cannot be read.
    int runScript(std::istream& in, const std::string& name);
    // Opens the port the first time a command needs it.
    bool ensurePort();

    PortOpener m_opener;
    std::unique_ptr<TraceFile> m_trace; // --trace: every byte of the run
    SerialLink m_link;
    Clock& m_clock;
    TextOperator& m_op;
    CliState m_state;
    std::vector<CliCommand> m_commands;
    bool m_portFailed = false;
};

} // namespace tavrel
