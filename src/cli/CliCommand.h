#pragma once

#include "CliResults.h"
#include "TextOperator.h"
#include "commands/Command.h"
#include "protocol/Colour.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrel {

// What the window would hold between commands: the two pickers' colours.
struct CliState {
    ColorRef foreground = kWhite;
    ColorRef background = kBlack;
};

struct CliEnv {
    CommandContext& ctx;
    TextOperator& op;
    CliState& state;
    std::string command = {}; // the command word, for messages
    // An expectation was not met, though the module's answer was valid.
    bool missed = false;
    // The port's name as given (--port, TAVREL_PORT or the default).
    std::string portText = {};
    // Where the link of the run's emulator is ("emulator:new": its own, opened
    // when not yet; "emulator" with `start`: the lasting one, started when
    // none runs); empty when it cannot be had, with the reason in the
    // argument (empty when it was said already).
    std::function<std::string(std::string& error, bool start)> emulatorLink = {};
    // The emulator the command addresses was not there: exit 1, as a port
    // that cannot be opened.
    bool unreachable = false;
    // An expectation's comparison, for its result.
    std::optional<ExpectationCheck> check = {};
};

// One command of the command line: its word, its arguments, and the
// procedure that gathers them into the window's parameter struct and runs it.
struct CliCommand {
    std::string name;  // "draw-line"
    std::string usage; // "X1 Y1 X2 Y2"
    bool needsPort = true;
    std::function<CommandResult(const std::vector<std::string>& args, CliEnv& env)> run;
    // The command reads options ("--small") itself and ends them at "--";
    // for the others the runner drops the first "--" before they see it.
    bool readsOptions = false;
};

// A refusal of the arguments: "tavrel-cli: TEXT" on standard error; nothing is sent.
Outcome argumentError(CliEnv& env, const std::string& text);

// A number in a command that only a rig uses: an optional minus sign and
// digits, nothing else, within a 32-bit integer. (The commands that mirror a
// dialog keep the window's conversion rules instead.)
std::optional<int> rigNumber(const std::string& word);
// The refusal of a word that is not what `what` must be: "expect-adc MIN
// must be a whole number, not '5x'".
Outcome wordError(CliEnv& env, const std::string& what, const std::string& word);

// Splits off the flags ("--solid") a command accepts; returns false and
// reports an unknown one. "--" ends the flags: every word after it is
// positional. What remains are the positional arguments.
bool takeFlags(CliEnv& env, std::vector<std::string>& args, const std::vector<std::string>& known,
               std::vector<std::string>& given);

// Each subsystem's commands, from its own file.
void addSerialCommands(std::vector<CliCommand>& commands);
void addDisplayCommands(std::vector<CliCommand>& commands);
void addImageCommands(std::vector<CliCommand>& commands);
void addSdCommands(std::vector<CliCommand>& commands);
void addAuxioCommands(std::vector<CliCommand>& commands);
void addExpectCommands(std::vector<CliCommand>& commands);
void addEmulatorCommands(std::vector<CliCommand>& commands);

std::vector<CliCommand> allCommands();

// A word that looks like an option: "-h", "--help"; not "-" alone nor a
// negative number ("-5").
bool isFlagWord(const std::string& word);

// The candidate nearest to a mistyped word: the one it begins (when only one
// does), else one a few edits away; empty when none is near.
std::string closestWord(const std::string& word, const std::vector<std::string>& candidates);
// The refusal of a word that names no command, with the nearest one.
std::string unknownCommandText(const std::string& word);

// The refusal of an option the command does not know.
std::string unknownOptionText(const std::string& word, const std::string& command);

// True for "--", the word that ends a command's options.
inline bool endsOptions(const std::string& word)
{
    return word == "--";
}

} // namespace tavrel
