#pragma once

#include "commands/CommandResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// A text as a JSON string, quotes included. The text is taken as UTF-8; a
// byte that is not part of a valid UTF-8 sequence is written as \u00NN, the
// character numbered as the byte, so that every line stays valid UTF-8.
std::string jsonString(const std::string& text);

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there
// does not begin one (overlong forms, surrogates and values past U+10FFFF
// are not valid).
std::size_t utf8SequenceLength(const std::string& text, std::size_t at);

// The command whose values `command` reads ("expect-adc" reads those of "adc").
std::string valueSource(const std::string& command);

// Whether a value the command read can stand: an acknowledged answer (or an
// expectation that compared it) and, for the ADC, a 10-bit value.
bool valueValid(const CommandResult& result);
// Whether the result holds a value read from the module.
bool holdsValue(const CommandResult& result);

// The values of a result as a JSON object; nullopt when it holds none.
std::optional<std::string> valuesJson(const std::string& command, const CommandResult& result);

// The last line of a status text that begins "> ": the verdict ("> Command
// Acknowledged" gives "Command Acknowledged"), or empty.
std::string verdictOf(const std::string& status);

// The status line that replaces those withheld when a value is not valid.
inline const char* const kNoValidValue = "> No value shown: the module's answer was not valid";

// An expectation's comparison: what was expected and what was seen, each a
// JSON value; `seen` is "null" when nothing could be read.
struct ExpectationCheck {
    std::string expected;
    std::string seen = "null";
    bool passed = false;
};

// One command's result as a line of JSON.
struct ResultLine {
    int line = 0;                       // script line; 0 for a single command
    std::optional<std::string> command; // none when the line could not be split into words
    std::vector<std::string> args;
    long long sent = 0;
    Answer answer;
    std::string verdict;
    std::optional<std::string> values;
    std::vector<std::string> messages;
    std::optional<ExpectationCheck> check;
    std::optional<std::string> error; // why the line was refused before it ran
    std::string started;              // ISO 8601, UTC, milliseconds
    long long ms = 0;
    int exit = 0;
};
std::string resultJson(const ResultLine& result);

} // namespace tavrel
