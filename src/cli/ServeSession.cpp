/*
 * Runs a session that answers JSON requests line by line over one open port. serveAsked first
 * sorts the command line and tells whether a session is wanted, and refuseServe answers a
 * combination that cannot be served. serveRequests then opens the port and loops: read a line,
 * parse it, run the command through the CliRunner and print its last result with the request's id
 * put in front. A bad request is answered with serveError and the loop goes on; quit, the end of
 * input, a read error or a stop signal ends it.
 */
#include "ServeSession.h"

#include "CliResults.h"
#include "ScriptWords.h"
#include "ServeRequest.h"
#include "StopSignal.h"

#include <algorithm>
#include <limits>

namespace tavrel {

namespace {

// The run's options that take a value (the word after them).
const std::vector<std::string> kValued = {"--port",  "--baud",   "--trace",
                                          "--junit", "--script", "--emulator-option"};

// The command's object with the request's id as its first member.
std::string withId(const std::string& id, const std::string& object)
{
    if (object.size() < 2 || object.front() != '{')
        return serveError(id, "the command gave no result", kExitUsage);
    // The opening brace is replaced by one with the id: {"a":1} with id 7 becomes {"id":7,"a":1}.
    // An empty object gets no comma, which would leave invalid JSON. The id must already be JSON
    // text.
    return "{\"id\":" + id + (object == "{}" ? "" : ",") + object.substr(1);
}

} // namespace

ServeAsk serveAsked(const std::vector<std::string>& argv, std::vector<std::string>& options)
{
    bool asked = false;
    bool command = false; // a command word: what follows is its own
    bool others = false;  // a command word, --script or --junit
    options.clear();
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "--serve" && !command) {
            asked = true;
            continue;
        }
        options.push_back(a);
        if (command)
            continue;
        if (std::find(kValued.begin(), kValued.end(), a) != kValued.end()) {
            others = others || a == "--script" || a == "--junit";
            // The next word is taken as the value whatever it says, so a --serve in that place is
            // not counted as the request for a session.
            if (i + 1 < argv.size())
                options.push_back(argv[++i]);
        } else if (a.rfind("--", 0) != 0 || a == "--") {
            command = true; // --serve after the command word is its argument
            others = true;
        }
    }
    // Without --serve the answer is No whatever else was given, so an ordinary command line is
    // never refused here.
    return !asked ? ServeAsk::No : others ? ServeAsk::WithOthers : ServeAsk::Yes;
}

int refuseServe(TextOperator& op)
{
    const std::string text = "--serve takes its commands from standard input: give no command, "
                             "no --script and no --junit";
    // The same text goes out twice, as an error message and as a JSON line with a null id, so a
    // program reading the answers gets one too.
    op.error("tavrel-cli: " + text);
    op.printLine(serveError("null", text, kExitUsage));
    return kExitUsage;
}

std::string serveError(const std::string& id, const std::string& error, int exit)
{
    return "{\"id\":" + id + ",\"error\":" + jsonString(error) +
           ",\"exit\":" + std::to_string(exit) + "}";
}

int serveRequests(CliRunner& runner, const std::vector<std::string>& options, std::istream& in,
                  TextOperator& op)
{
    // Done before the port is opened, so that a stop during the opening already ends the input as
    // well.
    stopsignal::endInputOnStop();
    const int opened = runner.openSession(options);
    if (opened != kExitOk) {
        const std::string& said = runner.lastResult();
        op.printLine(said.empty() ? serveError("null", "the port could not be opened", opened)
                                  : withId("null", said));
        return opened;
    }
    std::string line;
    for (;;) {
        const ScriptLine read = readScriptLine(in, line);
        // Tested before the outcome of the read, because a stop ends the input and would otherwise
        // look like a normal End with kExitOk.
        if (stopsignal::received() != 0)
            return stopsignal::exitStatus();
        if (read == ScriptLine::End)
            return kExitOk;
        if (read == ScriptLine::Unreadable)
            return kExitUsage;
        if (read == ScriptLine::TooLong) {
            // The rest of the line is dropped unread: one answer a request.
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            op.printLine(serveError(
                "null", "the line is longer than " + std::to_string(kMaxScriptLine) + " bytes",
                kExitRefused));
            continue;
        }
        skipByteOrderMark(line);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue; // a blank line asks nothing
        std::string error;
        std::string id;
        const std::optional<ServeRequest> request = parseServeRequest(line, error, id);
        if (!request) {
            op.printLine(serveError(id, error, kExitRefused));
            continue;
        }
        // quit ends the session without an answer line, and its arguments are not looked at.
        if (request->command == "quit")
            return kExitOk;
        std::vector<std::string> words{request->command};
        words.insert(words.end(), request->args.begin(), request->args.end());
        runner.runSessionCommand(words);
        // The answer is printed before the stop is tested, so a command cut short by a signal
        // still gets its line.
        op.printLine(withId(request->id, runner.lastResult()));
        if (stopsignal::received() != 0)
            return stopsignal::exitStatus();
    }
}

} // namespace tavrel
