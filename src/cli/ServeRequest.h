#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// One request of tavrel-cli --serve: a JSON object on one line,
//   {"id": 7, "command": "adc", "args": ["1"]}
// "id" is any JSON value and is given back as written; "args" is an array of
// strings or numbers (a number is the word it is written as); both may be left
// out. Other members are refused, so that a misspelt one is never ignored.
struct ServeRequest {
    std::string id = "null"; // the JSON text of the id
    std::string command;
    std::vector<std::string> args;
};

// The request on `line`, or nullopt with the reason in `error`. `id` is the
// request's id when it could be read even though the rest could not.
std::optional<ServeRequest> parseServeRequest(const std::string& line, std::string& error,
                                              std::string& id);

} // namespace tavrel
