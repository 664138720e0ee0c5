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
        if (options && a.size() > 2 && a.rfind("--", 0) == 0) {
            if (std::find(known.begin(), known.end(), a) == known.end()) {
                argumentError(env, "unknown option " + a);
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

std::vector<CliCommand> allCommands()
{
    std::vector<CliCommand> commands;
    addSerialCommands(commands);
    addDisplayCommands(commands);
    addImageCommands(commands);
    addSdCommands(commands);
    addCardCommands(commands);
    addAuxioCommands(commands);
    return commands;
}

} // namespace tavrel
