#include "CliRunner.h"

#include "CliResults.h"
#include "CountingPort.h"
#include "RefusalDetail.h"
#include "ScriptWords.h"
#include "ServeSession.h"
#include "StopSignal.h"
#include "Version.h"
#include "emulatorlink/EmulatorPort.h"
#include "emulatorlink/LinkPlace.h"
#include "files/LocalFile.h"
#include "traffic/TracingPort.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
          if (const auto* emulator = dynamic_cast<const EmulatorPort*>(port.get()))
              m_emulatorLink = emulator->linkAddress();
          if (port)
              port = std::make_unique<CountingPort>(std::move(port), m_sent);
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
        "Usage: tavrel-cli [OPTIONS] COMMAND [ARGUMENTS...]\n"
        "       tavrel-cli [OPTIONS] --script FILE   (FILE may be -)\n"
        "\n"
        "  --port NAME   a device path, socket://HOST:PORT, emulator (default: this\n"
        "                user's lasting emulated module) or emulator:new (a fresh one\n"
        "                for this run only); TAVREL_PORT gives the default\n"
        "  --baud RATE   115200 (default), 57600, 38400, 19200, 9600, 4800, 2400, 1200, "
        "600 or 300\n"
        "  --trace FILE  every byte sent and received, with its time, written to FILE\n"
        "  --json        one JSON object a line per command, then a summary\n"
        "  --fail-fast   a script stops at its first failure of any kind\n"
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
    m_op.setLine(0); // the run's trace, not the line's
    if (!m_traceReported)
        m_op.error("tavrel-cli: cannot write the trace file " + m_traceName + ": " +
                   m_trace->failure());
    m_op.setLine(m_line);
    m_traceReported = true;
    return true;
}

void CliRunner::sayDefaultPort()
{
    if (!m_portFromDefault)
        return;
    m_op.setLine(0); // said of the run
    m_op.error("tavrel-cli: no --port and no TAVREL_PORT given: using the emulator");
    m_op.setLine(m_line);
    m_portFromDefault = false;
}

bool CliRunner::ensurePort()
{
    if (m_link.holdsPort())
        return true;
    if (m_portFailed)
        return false;
    sayDefaultPort();
    m_op.beginCommand();
    if (m_link.openAndReport(m_op)) {
        m_op.beginCommand(); // the open's own status is not printed
        return true;
    }
    m_portFailed = true;
    if (m_json) // the reason goes where the results do not
        for (const std::string& line : TextOperator::splitLines(m_op.record().status))
            m_op.error("tavrel-cli: " + line);
    m_op.endCommand(); // the reason is printed
    return false;
}

std::string CliRunner::emulatorLink(std::string& error)
{
    if (m_link.portText() == EmulatorPort::kNewName) // the run's own, started when not yet
        return ensurePort() ? m_emulatorLink : std::string();
    sayDefaultPort();
    const std::optional<LinkPlace> place = LinkPlace::forUser(error);
    return place ? place->address : std::string();
}

bool CliRunner::refuseFlagWords(const CliCommand& command, const std::vector<std::string>& args)
{
    if (command.readsOptions)
        return false; // it knows its own options
    for (const std::string& word : args) {
        if (endsOptions(word))
            return false;
        if (isFlagWord(word)) {
            m_op.error("tavrel-cli: " + unknownOptionText(word, command.name));
            return true;
        }
    }
    return false;
}

int CliRunner::commandExit(Outcome outcome, SerialLink::LineEnd line)
{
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

int CliRunner::runCommand(const CliCommand& command, std::vector<std::string> args)
{
    CommandContext ctx{m_link.port(), m_clock, m_op};
    CliEnv env{ctx, m_op, m_state, command.name};
    env.portText = m_link.portText();
    env.emulatorLink = [this](std::string& error) { return emulatorLink(error); };
    m_op.beginCommand();
    m_op.setValueMarkers(valueMarkers(command.name));
    const long long sentBefore = m_sent;
    const std::vector<std::string> given = args;
    Outcome outcome = Outcome::Refused;
    if (!refuseFlagWords(command, args)) {
        if (!command.readsOptions) {
            const auto dashes = std::find_if(args.begin(), args.end(), endsOptions);
            if (dashes != args.end())
                args.erase(dashes);
        }
        outcome = command.run(args, env);
    }
    if (outcome == Outcome::Refused)
        if (const std::optional<std::string> detail =
                refusalDetail(command.name, args, m_op.record()))
            m_op.error("tavrel-cli: " + *detail);
    const SerialLink::LineEnd line = m_link.afterCommand(m_op);
    std::optional<std::string> values;
    if ((outcome == Outcome::Done || env.missed) && readsValues(command.name)) {
        values = commandValues(command.name, m_op.record());
        if (!values)
            outcome = Outcome::Failed; // acknowledged, but the value cannot be (a 10-bit ADC)
    }
    m_op.endCommand(!readsValues(command.name) || values.has_value());
    const int exit = env.unreachable ? static_cast<int>(kExitUsage) : commandExit(outcome, line);
    printResult(command.name, given, m_sent - sentBefore, values, exit);
    return exit;
}

void CliRunner::printResult(const std::string& command, const std::vector<std::string>& args,
                            long long sent, const std::optional<std::string>& values, int exit)
{
    if (!m_json)
        return;
    CommandRecord record = m_op.record();
    const std::optional<int> status = replyByte(command, record);
    const std::vector<std::string> markers = valueMarkers(command);
    const auto carries = [&](const std::string& text) {
        return std::any_of(markers.begin(), markers.end(),
                           [&](const std::string& k) { return text.find(k) != std::string::npos; });
    };
    if (!values && !markers.empty()) { // a value not validly answered is not reported
        std::erase_if(record.messages, carries);
        std::string kept;
        bool dropped = false; // a status line that carried the value: the verdict says why
        for (const std::string& line : TextOperator::splitLines(record.status)) {
            if (carries(line))
                dropped = true;
            else
                kept += (kept.empty() ? "" : "\r\n") + line;
        }
        if (dropped)
            kept += std::string("\r\n") + kNoValidValue;
        record.status = kept;
    }
    const CommandResult result{m_line, command, args, sent, &record, status, values, exit};
    m_lastResult = resultJson(result);
    if (!m_session) // a session's caller gives the object its own way
        m_op.printLine(m_lastResult);
}

void CliRunner::noteExit(const std::string& command, int exit)
{
    ++m_commandCount;
    if (exit == kExitOk)
        return;
    ++m_failedCount;
    // A refusal has said its reason; a failure of the module is named here.
    if (m_line > 0 && !m_op.errorSaid())
        m_op.error("tavrel-cli: " + command + " " +
                   (exit == kExitRefused ? "was refused" : "failed") + " (exit " +
                   std::to_string(exit) + ")");
}

void CliRunner::printSummary(int exit)
{
    if (m_json)
        m_op.printLine("{\"summary\":{\"commands\":" + std::to_string(m_commandCount) +
                       ",\"failed\":" + std::to_string(m_failedCount) +
                       ",\"exit\":" + std::to_string(exit) + "}}");
}

int CliRunner::runWords(const std::vector<std::string>& words, bool inScript)
{
    const auto it = std::find_if(m_commands.begin(), m_commands.end(),
                                 [&](const CliCommand& c) { return c.name == words[0]; });
    const std::vector<std::string> args(words.begin() + 1, words.end());
    m_op.beginCommand();
    int exit = kExitOk;
    if (it == m_commands.end()) {
        m_op.error("tavrel-cli: unknown command '" + words[0] + "' (see --help)");
        exit = inScript ? kExitRefused : kExitUsage;
        printResult(words[0], args, 0, std::nullopt, exit);
    } else if (it->needsPort && !ensurePort()) {
        exit = kExitUsage;
        printResult(words[0], args, 0, std::nullopt, exit);
    } else {
        exit = runCommand(*it, args);
    }
    noteExit(words[0], exit);
    return exit;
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
        m_line = lineNo;
        m_op.setLine(lineNo);
        if (lineNo == 1)
            skipByteOrderMark(line);
        if (read == ScriptLine::Unreadable) {
            m_op.error("tavrel-cli: cannot read the script " + name);
            return std::max(worst, static_cast<int>(kExitUsage));
        }
        if (read == ScriptLine::TooLong) {
            m_op.error("tavrel-cli: the line is longer than " + std::to_string(kMaxScriptLine) +
                       " bytes");
            return std::max(worst, static_cast<int>(kExitRefused));
        }
        const auto words = scriptWords(line);
        if (!words) {
            m_op.error("tavrel-cli: a quote is not closed");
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
        if (status == kExitRefused || (m_failFast && status != kExitOk))
            break;
    }
    return worst;
}

int CliRunner::runArguments(const std::vector<std::string>& argv)
{
    std::string port;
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
        if (a == "--json" || a == "--fail-fast") {
            (a == "--json" ? m_json : m_failFast) = true;
            continue;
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
    if (port.empty()) {
        const char* fromEnv = std::getenv("TAVREL_PORT");
        port = fromEnv && *fromEnv ? fromEnv : SerialLink::kDefaultPort;
        m_portFromDefault = !(fromEnv && *fromEnv) && port == "emulator";
    }
    m_op.setRecordOnly(m_json);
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
    if (m_session && words.empty())
        return ensurePort() ? kExitOk : kExitUsage;
    if (words.empty()) {
        m_op.error("tavrel-cli: no command given (see --help)");
        return kExitUsage;
    }
    const int status = runWords(words, false);
    return stopsignal::received() != 0 ? stopsignal::exitStatus() : status;
}

int CliRunner::openSession(const std::vector<std::string>& options)
{
    m_session = true;
    m_json = true;
    return runArguments(options);
}

int CliRunner::runSessionCommand(const std::vector<std::string>& words)
{
    m_lastResult.clear();
    if (words.empty())
        return kExitRefused;
    if (m_lineClosed) { // nothing more can be sent: every later command says so
        m_op.beginCommand();
        printResult(words[0], {words.begin() + 1, words.end()}, 0, std::nullopt, kExitClosed);
        return kExitClosed;
    }
    const int exit = runWords(words, true);
    m_lineClosed = exit == kExitClosed;
    return exit;
}

int CliRunner::run(const std::vector<std::string>& argv)
{
    if (std::vector<std::string> options; serveAsked(argv, options))
        return serveRequests(*this, options, std::cin, m_op);
    int status = runArguments(argv);
    if (status != kExitUsage && stopsignal::received() == 0 && traceFailed())
        status = kExitUsage; // what was still buffered could not be written
    if (m_commandCount > 0)
        printSummary(status);
    return status;
}

} // namespace tavrel
