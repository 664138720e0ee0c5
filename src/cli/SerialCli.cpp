/*
 * Adds the clear-screen command to the list; an argument is refused through argumentError, and
 * without one clearScreen runs on the context from CliEnv.
 */
#include "CliCommand.h"

#include "commands/display/ClearScreen.h"

namespace tavrel {

void addSerialCommands(std::vector<CliCommand>& commands)
{
    commands.push_back({"clear-screen", "", true,
                        [](const std::vector<std::string>& args, CliEnv& env) -> CommandResult {
                            if (!args.empty())
                                return argumentError(env, "clear-screen takes no arguments");
                            return clearScreen(env.ctx);
                        }});
}

} // namespace tavrel
