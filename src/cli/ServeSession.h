#pragma once

#include "CliRunner.h"
#include "TextOperator.h"

#include <istream>
#include <string>
#include <vector>

namespace tavrel {

// tavrel-cli --serve: one port for the session, JSON requests on standard
// input one a line, each answered by one line: the command's JSON object with
// the request's "id" first (docs/CLI.md, "Serving requests").

enum class ServeAsk {
    No,
    Yes,
    WithOthers, // with a command word, --script or --junit, which a session cannot take
};

// Whether --serve is among the run's options (before any command word);
// `options` then holds the others.
ServeAsk serveAsked(const std::vector<std::string>& argv, std::vector<std::string>& options);

// Opens the session's port with `options` and answers the requests from `in`
// until {"command": "quit"} or the end of input; the exit status.
int serveRequests(CliRunner& runner, const std::vector<std::string>& options, std::istream& in,
                  TextOperator& op);

// The refusal of --serve given with a command word, --script or --junit.
int refuseServe(TextOperator& op);

// The answer to a request that ran no command: {"id":...,"error":...,"exit":...}.
std::string serveError(const std::string& id, const std::string& error, int exit);

} // namespace tavrel
