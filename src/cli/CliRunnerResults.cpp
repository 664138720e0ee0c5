/*
 * Builds the result lines of commands and refusals and hands them to two outputs: JSON text
 * through m_op, and a JUnit report that stays in memory until writeJunit saves it. Both kinds of
 * line begin in startedLine; resultLine then adds the answer, values and texts, while printRefusal
 * adds only an error, and printResult delivers the line. markStart has to run before a line is
 * built, since its start time and duration come from what markStart stored. takeEmulatorOptions
 * stands apart: it replaces m_opener, so it matters only before the port is opened.
 */
#include "CliRunner.h"

#include "ScriptWords.h"
#include "emulatorlink/EmulatorPort.h"
#include "files/AtomicFile.h"
#include "monitor/MonitorCsv.h"

#include <algorithm>
#include <cstdlib>

// The runner's results: each command's result line (JSON, JUnit), the
// refusals of lines and runs that ran no command, and the options for the
// run's own emulator.
namespace tavrel {

ResultLine CliRunner::resultLine(const std::string& command, const std::vector<std::string>& args,
                                 long long sent, const CommandResult& result, const CliEnv& env,
                                 SerialLink::LineEnd line, int exit) const
{
    ResultLine r = startedLine(command, args, exit);
    r.sent = sent;
    r.answer = result.answer;
    r.check = env.check;
    // This is a local copy, so the texts dropped below stay in the record that m_op keeps.
    CommandRecord record = m_op.record();
    // A command that holds no value at all is not withheld; it takes the ordinary path through
    // valuesJson.
    const bool withhold = holdsValue(result) && !valueValid(result);
    if (!withhold)
        r.values = valuesJson(command, result);
    else if (showsValue(command)) { // the texts that show the value are left out
        // Messages are matched by their full text: one that the command did not return itself
        // stays in the line.
        std::erase_if(record.messages, [&](const std::string& m) {
            return std::find(result.messages.begin(), result.messages.end(), m) !=
                   result.messages.end();
        });
        if (result.values.pixel)
            record.status = TextOperator::withheldStatus(record.status, true);
    }
    // Read after the step above, so a withheld pixel's verdict comes from the replaced status, not
    // the recorded one.
    r.verdict = verdictOf(record.status);
    r.messages = record.messages;
    if ((exit == kExitRefused || exit == kExitUsage) && !record.errors.empty())
        r.error = record.errors.front(); // why it was refused
    // Added after the filtering, so the note on how the line ended comes last and is kept even
    // when a value is withheld.
    if (line == SerialLink::LineEnd::ClosedAtFarEnd)
        r.messages.emplace_back(kClosedAtFarEnd);
    else if (line == SerialLink::LineEnd::InUse)
        r.messages.emplace_back(kPortInUse);
    return r;
}

ResultLine CliRunner::startedLine(const std::optional<std::string>& command,
                                  const std::vector<std::string>& args, int exit) const
{
    ResultLine r;
    r.line = m_line;
    r.command = command;
    r.args = args;
    r.started = m_started;
    // The duration is the difference of two readings of m_clock: a start at 1200 and a reading of
    // 1450 now give 250.
    r.ms = m_clock.nowMs() - m_startedMs;
    r.exit = exit;
    return r;
}

void CliRunner::printResult(const ResultLine& line)
{
    // The JSON is stored even when it is not printed, because a session's caller takes it from
    // here.
    m_lastResult = resultJson(line);
    if (m_json && !m_session) // a session's caller gives the object its own way
        m_op.printLine(m_lastResult);
    if (!m_junitPath.empty())
        m_junit.add(line, m_lineText);
}

void CliRunner::printRefusal(const std::optional<std::string>& command,
                             const std::vector<std::string>& args, const std::string& error,
                             int exit)
{
    ResultLine r = startedLine(command, args, exit);
    r.error = error;
    printResult(r);
}

// The exit code is the caller's; the two counts are the runner's own. Three commands with one
// failure print "commands":3,"failed":1.
void CliRunner::printSummary(int exit)
{
    if (m_json)
        m_op.printLine("{\"summary\":{\"commands\":" + std::to_string(m_commandCount) +
                       ",\"failed\":" + std::to_string(m_failedCount) +
                       ",\"exit\":" + std::to_string(exit) + "}}");
}

// Two clocks are read: wall time for the timestamp shown, and m_clock for measuring the duration.
void CliRunner::markStart()
{
    m_started = isoTimeUtc(wallClockMs());
    m_startedMs = m_clock.nowMs();
}

// Returns the exit code it was given, so a caller can report and leave in one statement.
int CliRunner::refuseRun(const std::string& text, int exit)
{
    m_op.error("tavrel-cli: " + text);
    markStart();
    printRefusal(std::nullopt, {}, text, exit);
    if (m_json || !m_junitPath.empty()) { // counted, so that the summary follows
        ++m_commandCount;
        ++m_failedCount;
    }
    return exit;
}

int CliRunner::takeEmulatorOptions(const std::string& port, std::vector<std::string> given)
{
    // Options given on the command line replace the variable; the two are not merged.
    if (given.empty()) {
        const char* fromEnv = std::getenv("TAVREL_EMULATOR_OPTIONS");
        if (!fromEnv || !*fromEnv || !EmulatorPort::isEmulatorName(port))
            return kExitOk; // the variable is for the emulator's ports only
        given = {fromEnv};
    }
    // Only explicit options get this far with another port, and they are refused rather than
    // ignored.
    if (!EmulatorPort::isEmulatorName(port))
        return refuseRun("--emulator-option is for --port emulator or emulator:new, not " + port,
                         kExitUsage);
    std::vector<std::string> words;
    for (const std::string& option : given) {
        const std::optional<std::vector<std::string>> split = scriptWords(option);
        if (!split)
            return refuseRun("a quote is not closed in the emulator option " + option, kExitUsage);
        for (const std::string& word : *split) {
            // "--print-screen-ms=0" is the option and its value
            const std::size_t eq = word.find('=');
            // Only the first equals sign splits, so "--a=b=c" becomes "--a" and "b=c". A word
            // without leading dashes stays whole even if it holds an equals sign.
            if (word.rfind("--", 0) == 0 && eq != std::string::npos) {
                words.push_back(word.substr(0, eq));
                words.push_back(word.substr(eq + 1));
            } else {
                words.push_back(word);
            }
        }
    }
    if (!m_openerWithOptions)
        return refuseRun("this program cannot pass options to the emulator", kExitUsage);
    // Reached only when every option was split without error, so a refusal leaves the previous
    // opener in place.
    m_opener = m_openerWithOptions(words);
    return kExitOk;
}

bool CliRunner::writeJunit()
{
    // No report was asked for, which counts as success.
    if (m_junitPath.empty())
        return true;
    const std::string xml = m_junit.xml("tavrel-cli");
    const SaveResult saved = saveFileAtomically(m_junitPath, Bytes(xml.begin(), xml.end()));
    if (saved.ok())
        return true;
    m_op.setLine(0);
    m_op.error("tavrel-cli: cannot write the JUnit report " + m_junitPath +
               (saved.cause.empty() ? "" : ": " + saved.cause));
    return false;
}

} // namespace tavrel
