/*
 * Drives a whole run: it reads the options, opens the port when a command first needs it, runs the
 * commands and settles the exit status. A single command, each script line and each session
 * request meet in runWords, which looks up the command and hands it to runCommand. The port, the
 * trace, the byte count and the current line number are members shared by all of them. Options
 * have to be taken before the port opens, because the opener looks at the trace at that moment.
 */
#include "CliRunner.h"

#include "CliResults.h"
#include "CountingPort.h"
#include "FileReadBuffer.h"
#include "RefusalDetail.h"
#include "ScriptWords.h"
#include "ServeSession.h"
#include "StopSignal.h"
#include "Version.h"
#include "emulatorlink/EmulatorPort.h"
#include "emulatorlink/LinkPlace.h"
#include "files/LocalFile.h"
#include "serial/FdIo.h"
#include "traffic/TracingPort.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace tavrel {

namespace {

// Rates are compared as text, so "09600" is refused. The order here is also the order in the
// message.
const std::vector<std::string> kRates = {"115200", "57600", "38400", "19200", "9600",
                                         "4800",   "2400",  "1200",  "600",   "300"};

// "115200, 57600, ... or 300"
std::string rateList()
{
    std::string text;
    for (std::size_t i = 0; i < kRates.size(); ++i)
        text += (i == 0 ? "" : i + 1 == kRates.size() ? " or " : ", ") + kRates[i];
    return text;
}

// Outcomes other than Stopped are cast straight to the exit status, so their numbers have to agree
// with CliExit.
int exitOf(Outcome outcome)
{
    return outcome == Outcome::Stopped ? stopsignal::exitStatus() : static_cast<int>(outcome);
}

} // namespace

CliRunner::CliRunner(PortOpener opener, Clock& clock, TextOperator& op)
    : m_opener(std::move(opener)),
      m_link([this](const std::string& portText, const std::string& baudText, OpenError& error) {
          // The emulator's link is read before the port is wrapped, since the cast would not find
          // an EmulatorPort behind the wrappers.
          std::unique_ptr<Port> port = m_opener(portText, baudText, error);
          if (const auto* emulator = dynamic_cast<const EmulatorPort*>(port.get()))
              m_emulatorLink = emulator->linkAddress();
          // The count goes into m_sent by way of the wrapper, and the trace, when there is one,
          // wraps the counting port in turn.
          if (port)
              port = std::make_unique<CountingPort>(std::move(port), m_sent);
          // m_trace is looked at when the port opens, not when the runner is built. It is declared
          // before m_link, so it is destroyed after the link whose port writes to it.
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
    // Flushed after the close, so that traffic of the closing is written out as well.
    if (m_trace)
        m_trace->flush();
}

std::string CliRunner::helpText()
{
    // The rates and exit statuses in this text are written by hand and have to be changed together
    // with kRates and CliExit; the command list below comes from allCommands.
    std::string text =
        "Usage: tavrel-cli [OPTIONS] COMMAND [ARGUMENTS...]\n"
        "       tavrel-cli [OPTIONS] --script FILE   (FILE may be -)\n"
        "\n"
        "  --port NAME   " +
        std::string(SerialLink::kDevicePortKind) +
        ", socket://HOST:PORT,\n"
        "                rfc2217://HOST:PORT,\n"
        "                emulator (this user's lasting emulated module) or emulator:new\n"
        "                (a fresh one for this run only); default: " +
        SerialLink::kDefaultPort +
        ",\n"
        "                or TAVREL_PORT when set\n"
        "  --baud RATE   115200 (default), 57600, 38400, 19200, 9600, 4800, 2400, 1200, "
        "600 or 300\n"
        "  --trace FILE  every byte sent and received, with its time, written to FILE\n"
        "  --script FILE run the commands in FILE, one a line (- for standard input)\n"
        "  --json        one JSON object a line per command, then a summary\n"
        "  --junit FILE  a JUnit XML report of the run written to FILE\n"
        "  --emulator-option OPTION\n"
        "                an option for the emulator this run starts (emulator:new, or\n"
        "                emulator when none runs), such as --print-screen-ms=0 or\n"
        "                \"--fault nak\"; repeatable; TAVREL_EMULATOR_OPTIONS gives them too\n"
        "  --fail-fast   a script stops at its first failure of any kind\n"
        "  --serve       one port for a session: JSON requests on standard input, one\n"
        "                answer a line on standard output (docs/CLI.md)\n"
        "  -V, --version print the version and exit (-v too)\n"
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
    // The flush forces out what is buffered, so a full disk can show here rather than at the end
    // of the run. Without a trace nothing can have failed.
    if (!m_trace || (m_trace->flush() && !m_trace->failed()))
        return false;
    m_op.setLine(0); // the run's trace, not the line's
    // Only the message is limited to once; the answer stays true on later calls, so each following
    // command also sees the failure.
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

// Has three states: open, failed, and not tried yet. A failure is remembered in m_portFailed, so
// later commands do not try the port again.
bool CliRunner::ensurePort()
{
    if (m_link.holdsPort())
        return true;
    if (m_portFailed)
        return false;
    sayDefaultPort();
    m_op.beginCommand();
    if (m_link.openAndReport(m_op)) {
        // Starting the record afresh drops the text of the open, which would otherwise be mixed
        // with the command's own.
        m_op.beginCommand(); // the open's own status is not printed
        return true;
    }
    m_portFailed = true;
    // Under --json standard output carries JSON objects, so the text of the failed open is sent
    // out as errors, line by line.
    if (m_json) // the reason goes where the results do not
        for (const std::string& line : TextOperator::splitLines(m_op.record().status))
            m_op.error("tavrel-cli: " + line);
    m_op.endCommand(); // the reason is printed
    return false;
}

// Two ways to an address: opening the port, where the opener has filled m_emulatorLink, or working
// out the user's lasting place without starting anything. An empty string means there is no
// address.
std::string CliRunner::emulatorLink(std::string& error, bool start)
{
    // the run's own, or the lasting one when asked to start it: opening the
    // port starts it, as for every command on the port
    if (m_link.portText() == EmulatorPort::kNewName || start)
        return ensurePort() ? m_emulatorLink : std::string();
    // ensurePort is not called on this path, so the notice about the default port has to be given
    // here.
    sayDefaultPort();
    const std::optional<LinkPlace> place = LinkPlace::forUser(error);
    return place ? place->address : std::string();
}

// Returns true when a word was refused, with the reason already said.
bool CliRunner::refuseFlagWords(const CliCommand& command, const std::vector<std::string>& args)
{
    if (command.readsOptions)
        return false; // it knows its own options
    for (const std::string& word : args) {
        // Words after the one that ends the options are plain arguments, even if they look like
        // flags.
        if (endsOptions(word))
            return false;
        if (isFlagWord(word)) {
            m_op.error("tavrel-cli: " + unknownOptionText(word, command.name));
            return true;
        }
    }
    return false;
}

// The order of the tests is the order of importance: a stop outranks a trace failure, which
// outranks the state of the line, and the command's own outcome comes last.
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

// `args` is a copy because the word that ends the options is taken out of it; `given` keeps the
// words as typed for the result line.
int CliRunner::runCommand(const CliCommand& command, std::vector<std::string> args)
{
    CommandContext ctx{m_link.port(), m_clock, m_op};
    CliEnv env{ctx, m_op, m_state, command.name};
    env.portText = m_link.portText();
    env.emulatorLink = [this](std::string& error, bool start) {
        return emulatorLink(error, start);
    };
    m_op.beginCommand();
    // Whether a value can stand is known only after the run, so holding has to begin before it.
    m_op.holdMessages(showsValue(command.name));
    // m_sent counts the whole run, so the difference is this command's share: 120 before and 150
    // after gives 30.
    const long long sentBefore = m_sent;
    const std::vector<std::string> given = args;
    // Starting as Refused gives the right result when a flag word stops the command from running
    // at all.
    CommandResult result(Outcome::Refused);
    if (!refuseFlagWords(command, args)) {
        // Only the first such word is removed; a second one stays as an argument. Commands that
        // read their own options get the words untouched.
        if (!command.readsOptions) {
            const auto dashes = std::find_if(args.begin(), args.end(), endsOptions);
            if (dashes != args.end())
                args.erase(dashes);
        }
        // While the command runs, a stop ends the wait for the line at once;
        // closing the port afterwards waits as long as it needs.
        fdio::endWaitsWhen([] { return stopsignal::received() != 0; });
        result = command.run(args, env);
        fdio::endWaitsWhen(nullptr);
    }
    if (result.outcome == Outcome::Refused)
        if (const std::optional<std::string> detail =
                refusalDetail(command.name, args, m_op.record()))
            m_op.error("tavrel-cli: " + *detail);
    const SerialLink::LineEnd line = m_link.afterCommand(m_op);
    // A value read that cannot stand (an ADC value past 10 bits, an answer
    // not acknowledged) is never shown, and fails an acknowledged command.
    const bool withhold = holdsValue(result) && !valueValid(result);
    // Only Done is turned into Failed; a refusal or a stop keeps its own outcome. An ADC value of
    // 1024 in an acknowledged answer ends here. It happens before the exit status and the result
    // line are made, so both show the failure.
    if (withhold && result.outcome == Outcome::Done)
        result.outcome = Outcome::Failed;
    m_op.endCommand(withhold && showsValue(command.name), result.values.pixel.has_value());
    // A command that marked its environment unreachable exits with kExitUsage whatever its
    // outcome, and that status ends a script.
    const int exit =
        env.unreachable ? static_cast<int>(kExitUsage) : commandExit(result.outcome, line);
    printResult(resultLine(command.name, given, m_sent - sentBefore, result, env, line, exit));
    return exit;
}

// Single commands and session commands have m_line 0, so they are counted without the extra line
// on standard error.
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

// `words` must not be empty, since words[0] is read at once; the callers test for that.
int CliRunner::runWords(const std::vector<std::string>& words, bool inScript)
{
    const auto it = std::find_if(m_commands.begin(), m_commands.end(),
                                 [&](const CliCommand& c) { return c.name == words[0]; });
    const std::vector<std::string> args(words.begin() + 1, words.end());
    m_op.beginCommand();
    // Marked before the port is opened, so the first command's time includes the opening.
    markStart();
    int exit = kExitOk;
    if (it == m_commands.end()) {
        const std::string text = unknownCommandText(words[0]);
        m_op.error("tavrel-cli: " + text);
        // In a script or a session an unknown command counts as refused; kExitUsage there is the
        // status of a port or trace that failed.
        exit = inScript ? kExitRefused : kExitUsage;
        printRefusal(words[0], args, text, exit);
    } else if (it->needsPort && !ensurePort()) {
        exit = kExitUsage;
        printRefusal(words[0], args, TextOperator::lines(m_op.record().status), exit);
    } else {
        exit = runCommand(*it, args);
    }
    noteExit(words[0], exit);
    return exit;
}

// Statuses are merged by taking the larger, so lines ending 0, 3, 0 give 3. Lines are read and run
// one at a time, so earlier commands have already been carried out when a later line proves
// unreadable.
int CliRunner::runScript(std::istream& in, const std::string& name)
{
    int worst = kExitOk;
    std::string line;
    int lineNo = 0;
    for (;;) {
        const ScriptLine read = readScriptLine(in, line);
        // Tested before the end of input, because a stop that cuts the reading short could
        // otherwise pass for a normal end.
        if (stopsignal::received() != 0)
            return stopsignal::exitStatus(); // also while it waited for the line
        if (read == ScriptLine::End)
            break;
        // Blank lines are counted too, so that the numbers in messages match the file.
        ++lineNo;
        m_line = lineNo;
        m_lineText = line;
        m_op.setLine(lineNo);
        // A byte order mark left in place would become part of the first word.
        if (lineNo == 1)
            skipByteOrderMark(line);
        if (read == ScriptLine::Unreadable)
            return std::max(worst, refuseRun("cannot read the script " + name, kExitUsage));
        if (read == ScriptLine::TooLong)
            return std::max(worst, refuseRun("the line is longer than " +
                                                 std::to_string(kMaxScriptLine) + " bytes",
                                             kExitRefused));
        const auto words = scriptWords(line);
        // An open quote ends the script rather than just this line, and a failure seen earlier
        // still counts: max(3, 2) stays 3.
        if (!words)
            return std::max(worst, refuseRun("a quote is not closed", kExitRefused));
        if (words->empty())
            continue;
        const int status = runWords(*words, true);
        if (stopsignal::received() != 0)
            return stopsignal::exitStatus();
        // These replace the worst status so far, even a larger one: a failure (3) followed by a
        // lost port (1) gives 1.
        if (status == kExitUsage || status == kExitClosed)
            return status; // no port: nothing more can be sent
        worst = std::max(worst, status);
        // A refused line ends the script with or without --fail-fast; a module failure (3) ends it
        // only with that option.
        if (status == kExitRefused || (m_failFast && status != kExitOk))
            break;
    }
    return worst;
}

// Options come first; the first word that is not a known option ends them, and the rest is the
// command. A mistyped option therefore ends up as the command's name and is reported as unknown.
int CliRunner::runArguments(const std::vector<std::string>& argv)
{
    std::string port;
    std::string baud = SerialLink::kDefaultBaud;
    std::string script;
    std::string trace;
    bool haveScript = false;
    std::vector<std::string> emulatorOptions;
    std::size_t i = 0;
    for (; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(helpText().c_str(), stdout);
            return kExitOk;
        }
        if (a == "--version" || a == "-V" || a == "-v") {
            std::printf("tavrel-cli %s\n", version::text());
            return kExitOk;
        }
        if (a == "--json" || a == "--fail-fast") {
            (a == "--json" ? m_json : m_failFast) = true;
            continue;
        }
        if (a != "--port" && a != "--baud" && a != "--script" && a != "--trace" && a != "--junit" &&
            a != "--emulator-option")
            break;
        if (i + 1 >= argv.size())
            return refuseRun(a + " needs a value (see --help)", kExitUsage);
        // The next word is taken as the value whatever it looks like, even with leading dashes. A
        // repeated option replaces the earlier value, except --emulator-option, which gathers
        // them.
        const std::string& value = argv[++i];
        if (a == "--port")
            port = value;
        else if (a == "--baud")
            baud = value;
        else if (a == "--trace")
            trace = value;
        else if (a == "--junit")
            m_junitPath = value;
        else if (a == "--emulator-option")
            emulatorOptions.push_back(value);
        else {
            script = value;
            haveScript = true;
        }
    }
    if (std::find(kRates.begin(), kRates.end(), baud) == kRates.end())
        return refuseRun("the rate must be one of " + rateList() + ", not '" + baud + "'",
                         kExitUsage);
    // The trace has to exist before any port is opened, or the opener would leave the port
    // untraced.
    if (!trace.empty()) {
        m_traceName = trace;
        m_trace = std::make_unique<TraceFile>(trace);
        if (!m_trace->isOpen())
            return refuseRun("cannot write the trace file " + trace + ": " + m_trace->failure(),
                             kExitUsage);
    }
    if (port.empty()) {
        const char* fromEnv = std::getenv("TAVREL_PORT");
        // An empty TAVREL_PORT counts as not set, just as an empty --port does.
        port = fromEnv && *fromEnv ? fromEnv : SerialLink::kDefaultPort;
        m_portFromDefault = !(fromEnv && *fromEnv) && port == "emulator";
    }
    // Comes once the port's name is settled, since whether the options are allowed depends on it.
    if (const int refused = takeEmulatorOptions(port, emulatorOptions); refused != kExitOk)
        return refused;
    m_op.setRecordOnly(m_json);
    m_link.setTexts(port, baud);
    const std::vector<std::string> words(argv.begin() + static_cast<long>(i), argv.end());
    if (haveScript) {
        if (!words.empty())
            return refuseRun("give either a command or --script, not both", kExitUsage);
        if (script == "-") {
            // Set up before the first read, so that a stop can end a wait for input; runScript
            // looks for the stop after each read.
            stopsignal::endInputOnStop();
            return runScript(std::cin, "from standard input");
        }
        std::string cause; // a FIFO is refused at once, never waited for
        const FileHandle file = openToRead(localPath(script), cause, true);
        if (!file)
            return refuseRun("cannot read the script " + script + ": " + cause, kExitUsage);
        // The buffer borrows the file's descriptor and the stream borrows the buffer, so the order
        // of these declarations keeps each alive long enough.
        FileReadBuffer buffer(file.get());
        std::istream in(&buffer);
        return runScript(in, script);
    }
    // Opening at once lets a session report a bad port before its first command. The refusal has
    // no command name, which becomes null in its object.
    if (m_session && words.empty()) { // the session's port, opened now
        markStart();
        if (ensurePort())
            return kExitOk;
        printRefusal(std::nullopt, {}, TextOperator::lines(m_op.record().status), kExitUsage);
        return kExitUsage;
    }
    if (words.empty())
        return refuseRun("no command given (see --help)", kExitUsage);
    for (const std::string& word : words)
        m_lineText += (m_lineText.empty() ? "" : " ") + word;
    const int status = runWords(words, false);
    // A stop outranks the command's own status, even if the command had finished well.
    return stopsignal::received() != 0 ? stopsignal::exitStatus() : status;
}

// Both flags are set first because runArguments reads them: m_session allows options without a
// command, and m_json makes each result an object without --json being given.
int CliRunner::openSession(const std::vector<std::string>& options)
{
    m_session = true;
    m_json = true;
    return runArguments(options);
}

int CliRunner::runSessionCommand(const std::vector<std::string>& words)
{
    // Cleared first, so that a request without words leaves no result of an earlier command
    // behind.
    m_lastResult.clear();
    m_line = 0;
    m_lineText.clear();
    for (const std::string& word : words)
        m_lineText += (m_lineText.empty() ? "" : " ") + word;
    if (words.empty())
        return kExitRefused;
    // Answers from memory without touching the port or the counts, with a result object of its own
    // so that the caller still gets one per command.
    if (m_lineClosed) { // nothing more can be sent: every later command says so
        m_op.beginCommand();
        markStart();
        ResultLine r = startedLine(words[0], {words.begin() + 1, words.end()}, kExitClosed);
        r.messages.emplace_back(kClosedAtFarEnd);
        printResult(r);
        return kExitClosed;
    }
    // Run as in a script, so an unknown command gives 2 and cannot be taken for a port that failed
    // (1).
    const int exit = runWords(words, true);
    m_lineClosed = exit == kExitClosed;
    return exit;
}

int CliRunner::run(const std::vector<std::string>& argv)
{
    std::vector<std::string> options;
    // A session takes its own path and returns here, without the summary and report below.
    if (const ServeAsk serve = serveAsked(argv, options); serve != ServeAsk::No)
        return serve == ServeAsk::Yes ? serveRequests(*this, options, std::cin, m_op)
                                      : refuseServe(m_op);
    int status = runArguments(argv);
    // Skipped when the status is already kExitUsage or the run was stopped, so that a stop keeps
    // its own exit status.
    if (status != kExitUsage && stopsignal::received() == 0 && traceFailed())
        status = kExitUsage; // what was still buffered could not be written
    if (m_commandCount > 0)
        printSummary(status);
    if (!writeJunit())
        status = kExitUsage;
    // Looked at last, because the summary above may write to standard output too. A stop keeps its
    // status here as well.
    if (m_op.outputFailed()) {
        m_op.setLine(0); // the run's output, not the line's
        m_op.error("tavrel-cli: standard output could not be written: " + m_op.outputFailure());
        if (stopsignal::received() == 0)
            status = kExitUsage;
    }
    return status;
}

} // namespace tavrel
