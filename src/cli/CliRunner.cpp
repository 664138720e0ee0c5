#include "CliRunner.h"

#include "ScriptWords.h"
#include "StopSignal.h"
#include "Version.h"
#include "files/LocalFile.h"
#include "traffic/TracingPort.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace tavrel {

namespace {

const std::vector<std::string> kRates = {"115200", "57600", "38400", "19200", "9600",
                                         "4800",   "2400",  "1200",  "600",   "300"};

int exitOf(Outcome outcome)
{
    return outcome == Outcome::Stopped ? stopsignal::exitStatus() : static_cast<int>(outcome);
}

} // namespace

CliRunner::CliRunner(PortOpener opener, Clock& clock, TextOperator& op)
    : m_opener(std::move(opener)),
      m_link([this](const std::string& portText, const std::string& baudText, OpenError& error) {
          std::unique_ptr<Port> port = m_opener(portText, baudText, error);
          if (port && m_trace)
              return std::unique_ptr<Port>(
                  std::make_unique<TracingPort>(std::move(port), m_clock, *m_trace));
          return port;
      }),
      m_clock(clock), m_op(op), m_commands(allCommands())
{
}

CliRunner::~CliRunner()
{
    // Close Port's closing: the port's own settings go back; nothing printed.
    TextOperator quiet(nullptr, nullptr, false);
    if (m_link.holdsPort())
        m_link.CloseComPort(quiet);
    if (m_trace)
        m_trace->flush();
}

std::string CliRunner::helpText()
{
    std::string text =
        "Usage: tavrel-cli [--port NAME] [--baud RATE] [--trace FILE] COMMAND [ARGUMENTS...]\n"
        "       tavrel-cli [--port NAME] [--baud RATE] [--trace FILE] --script FILE"
        "   (FILE may be -)\n"
        "\n"
        "  --port NAME   a device path, socket://HOST:PORT, emulator (default: this\n"
        "                user's lasting emulated module) or emulator:new (a fresh one\n"
        "                for this run only)\n"
        "  --baud RATE   115200 (default), 57600, 38400, 19200, 9600, 4800, 2400, 1200, "
        "600 or 300\n"
        "  --trace FILE  every byte sent and received, with its time, written to FILE\n"
        "  --version     print the version and exit\n"
        "  --help        show this text\n"
        "\nCommands:\n";
    for (const CliCommand& c : allCommands())
        text += "  " + c.name + (c.usage.empty() ? "" : " " + c.usage) + "\n";
    text += "\nExit status: 0 acknowledged, 1 command line or port, 2 refused before sending,\n"
            "3 the module answered something else or nothing, or an abort,\n"
            "4 the line was closed at the far end (the run stops there),\n"
            "130 stopped by Ctrl-C (SIGINT), 143 stopped by SIGTERM.\n";
    return text;
}

bool CliRunner::traceFailed()
{
    if (!m_trace || (m_trace->flush() && !m_trace->failed()))
        return false;
    if (!m_traceReported)
        m_op.error("tavrel-cli: cannot write the trace file " + m_traceName + ": " +
                   m_trace->failure());
    m_traceReported = true;
    return true;
}

bool CliRunner::ensurePort()
{
    if (m_link.holdsPort())
        return true;
    if (m_portFailed)
        return false;
    if (m_link.openAndReport(m_op)) {
        m_op.beginCommand(); // the open's own status is not printed
        return true;
    }
    m_portFailed = true;
    m_op.endCommand(); // the reason is printed
    return false;
}

int CliRunner::runWords(const std::vector<std::string>& words, bool inScript)
{
    const auto it = std::find_if(m_commands.begin(), m_commands.end(),
                                 [&](const CliCommand& c) { return c.name == words[0]; });
    if (it == m_commands.end()) {
        m_op.error("tavrel-cli: unknown command '" + words[0] + "' (see --help)");
        return inScript ? kExitRefused : kExitUsage;
    }
    if (it->needsPort && !ensurePort())
        return kExitUsage;
    CommandContext ctx{m_link.port(), m_clock, m_op};
    CliEnv env{ctx, m_op, m_state};
    m_op.beginCommand();
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (!it->readsOptions) {
        const auto dashes = std::find_if(args.begin(), args.end(), endsOptions);
        if (dashes != args.end())
            args.erase(dashes);
    }
    const Outcome outcome = it->run(args, env);
    const SerialLink::LineEnd line = m_link.afterCommand(m_op);
    m_op.endCommand();
    if (stopsignal::received() != 0)
        return stopsignal::exitStatus();
    if (traceFailed())
        return kExitUsage;
    if (line == SerialLink::LineEnd::ClosedAtFarEnd)
        return kExitClosed;
    if (line == SerialLink::LineEnd::InUse) {
        m_portFailed = true; // as a port that could not be opened
        return kExitUsage;
    }
    return exitOf(outcome);
}

int CliRunner::runScript(std::istream& in, const std::string& name)
{
    int worst = kExitOk;
    std::string line;
    int lineNo = 0;
    for (;;) {
        const ScriptLine read = readScriptLine(in, line);
        if (stopsignal::received() != 0)
            return stopsignal::exitStatus(); // also while it waited for the line
        if (read == ScriptLine::End)
            break;
        ++lineNo;
        if (read == ScriptLine::Unreadable) {
            m_op.error("tavrel-cli: cannot read the script " + name);
            return std::max(worst, static_cast<int>(kExitUsage));
        }
        if (read == ScriptLine::TooLong) {
            m_op.error("tavrel-cli: line " + std::to_string(lineNo) + " is longer than " +
                       std::to_string(kMaxScriptLine) + " bytes");
            return std::max(worst, static_cast<int>(kExitRefused));
        }
        const auto words = scriptWords(line);
        if (!words) {
            m_op.error("tavrel-cli: line " + std::to_string(lineNo) + ": a quote is not closed");
            return std::max(worst, static_cast<int>(kExitRefused));
        }
        if (words->empty())
            continue;
        const int status = runWords(*words, true);
        if (stopsignal::received() != 0)
            return stopsignal::exitStatus();
        if (status == kExitUsage || status == kExitClosed)
            return status; // no port: nothing more can be sent
        worst = std::max(worst, status);
        if (status == kExitRefused)
            break;
    }
    return worst;
}

int CliRunner::runArguments(const std::vector<std::string>& argv)
{
    std::string port = SerialLink::kDefaultPort;
    std::string baud = SerialLink::kDefaultBaud;
    std::string script;
    std::string trace;
    bool haveScript = false;
    std::size_t i = 0;
    for (; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(helpText().c_str(), stdout);
            return kExitOk;
        }
        if (a == "--version") {
            std::printf("tavrel-cli %s\n", version::text());
            return kExitOk;
        }
        if (a != "--port" && a != "--baud" && a != "--script" && a != "--trace")
            break;
        if (i + 1 >= argv.size()) {
            m_op.error("tavrel-cli: " + a + " needs a value (see --help)");
            return kExitUsage;
        }
        const std::string& value = argv[++i];
        if (a == "--port")
            port = value;
        else if (a == "--baud")
            baud = value;
        else if (a == "--trace")
            trace = value;
        else {
            script = value;
            haveScript = true;
        }
    }
    if (std::find(kRates.begin(), kRates.end(), baud) == kRates.end()) {
        m_op.error("tavrel-cli: the rate must be one of 300 to 115200 (see --help)");
        return kExitUsage;
    }
    if (!trace.empty()) {
        m_traceName = trace;
        m_trace = std::make_unique<TraceFile>(trace);
        if (!m_trace->isOpen()) {
            m_op.error("tavrel-cli: cannot write the trace file " + trace);
            return kExitUsage;
        }
    }
    m_link.setTexts(port, baud);
    const std::vector<std::string> words(argv.begin() + static_cast<long>(i), argv.end());
    if (haveScript) {
        if (!words.empty()) {
            m_op.error("tavrel-cli: give either a command or --script, not both");
            return kExitUsage;
        }
        if (script == "-") {
            stopsignal::endInputOnStop();
            return runScript(std::cin, "from standard input");
        }
        std::error_code ec;
        if (std::filesystem::is_directory(localPath(script), ec)) {
            m_op.error("tavrel-cli: cannot read the script " + script + ": it is a folder");
            return kExitUsage;
        }
        std::ifstream in(localPath(script), std::ios::binary);
        if (!in) {
            m_op.error("tavrel-cli: cannot read the script " + script);
            return kExitUsage;
        }
        return runScript(in, script);
    }
    if (words.empty()) {
        m_op.error("tavrel-cli: no command given (see --help)");
        return kExitUsage;
    }
    const int status = runWords(words, false);
    return stopsignal::received() != 0 ? stopsignal::exitStatus() : status;
}

int CliRunner::run(const std::vector<std::string>& argv)
{
    const int status = runArguments(argv);
    if (status != kExitUsage && stopsignal::received() == 0 && traceFailed())
        return kExitUsage; // what was still buffered could not be written
    return status;
}

} // namespace tavrel
