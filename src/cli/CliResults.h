#pragma once

#include "TextOperator.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// Values read from what a command showed; nullopt when it showed none.
std::optional<int> adcValue(const CommandRecord& record);          // 0 to 1023
std::optional<std::string> pinDigits(const CommandRecord& record); // "P23".."P16", 8 digits
// The colour read-pixel showed, each part 0 to 255.
struct PixelColor {
    int r, g, b;
};
std::optional<PixelColor> pixelValue(const CommandRecord& record);
struct CardEntry {
    std::string name;
    long long size;
};
std::optional<std::vector<CardEntry>> listingValue(const CommandRecord& record);

// A text as a JSON string, quotes included.
std::string jsonString(const std::string& text);

// The texts that carry a value read by `command` (held back until the
// answer is known valid); empty for a command that reads none.
std::vector<std::string> valueMarkers(const std::string& command);

// Whether `command` reads values from the module.
bool readsValues(const std::string& command);

// The command whose values `command` reads ("expect-adc" reads those of "adc").
std::string valueSource(const std::string& command);

// The values `command` read, as a JSON object, from what it showed; nullopt
// when it read none or its answer was not valid (such as an ADC value above
// the converter's 1023).
std::optional<std::string> commandValues(const std::string& command, const CommandRecord& record);

// The last line of a status text that begins "> ": the verdict ("> Command
// Acknowledged" gives "Command Acknowledged"), or empty.
std::string verdictOf(const std::string& status);

// The reply byte the verdict stands for, or nullopt when none came.
std::optional<int> statusByteOf(const std::string& verdict);

// The status line that replaces those withheld when a value is not valid.
inline const char* const kNoValidValue = "> No value shown: the module's answer was not valid";

// One command's result as a line of JSON.
struct CommandResult {
    int line = 0; // script line; 0 for a single command
    std::string command;
    std::vector<std::string> args;
    long long sent = 0;
    const CommandRecord* record = nullptr; // as shown: withheld values left out
    std::optional<int> status;             // the reply byte
    std::optional<std::string> values;
    int exit = 0;
};
std::string resultJson(const CommandResult& result);

// The reply byte of what `command` showed: read-pixel's first byte, or the
// byte its verdict stands for.
std::optional<int> replyByte(const std::string& command, const CommandRecord& record);

} // namespace tavrel
