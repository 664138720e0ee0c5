#include "CliCommand.h"

#include "CardCli.h"

#include <algorithm>

namespace tavrel {

Outcome argumentError(CliEnv& env, const std::string& text)
{
    env.op.error("tavrel-cli: " + text);
    return Outcome::Refused;
}

bool takeFlags(CliEnv& env, std::vector<std::string>& args, const std::vector<std::string>& known,
               std::vector<std::string>& given)
{
    std::vector<std::string> rest;
    bool options = true;
    for (const std::string& a : args) {
        if (options && endsOptions(a)) {
            options = false;
            continue;
        }
        if (options && isFlagWord(a)) {
            if (std::find(known.begin(), known.end(), a) == known.end()) {
                argumentError(env, unknownOptionText(a, env.command));
                return false;
            }
            given.push_back(a);
            continue;
        }
        rest.push_back(a);
    }
    args = std::move(rest);
    return true;
}

bool isFlagWord(const std::string& word)
{
    if (word.size() < 2 || word[0] != '-' || word == "--")
        return false;
    const char next = word[1];
    return !(next >= '0' && next <= '9') && next != '.';
}

std::string unknownOptionText(const std::string& word, const std::string& command)
{
    return "unknown option '" + word + "' for " + command +
           "; use -- before a value that starts with -";
}

std::vector<CliCommand> allCommands()
{
    std::vector<CliCommand> commands;
    addSerialCommands(commands);
    addDisplayCommands(commands);
    addImageCommands(commands);
    addSdCommands(commands);
    addCardCommands(commands);
    addAuxioCommands(commands);
    addExpectCommands(commands);
    addEmulatorCommands(commands);
    return commands;
}

} // namespace tavrel
