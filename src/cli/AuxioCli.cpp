/*
 * Turns the words of the sound, analogue and pin commands into the parameter structs of the shared
 * command procedures. Each run function checks the number of words first, then converts them, and
 * returns a refusal before its procedure is called if one does not fit. addAuxioCommands registers
 * these functions, and the command line later calls them through the table.
 */
#include "CliCommand.h"
#include "MonitorCli.h"

#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/PlayTone.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/auxio/SetDac.h"
#include "commands/auxio/SetPinStatus.h"
#include "protocol/Numbers.h"

#include <optional>

namespace tavrel {

namespace {

using Args = std::vector<std::string>;

// A radio group's index from its number text, or nothing when the window has
// no such button (the window cannot send it, so neither do we).
std::optional<int> radioIndex(const std::string& text, int count)
{
    // The count is exclusive: with 4, the indexes 0 to 3 pass and 4 is refused.
    const std::int32_t v = textToLong(text);
    if (v < 0 || v >= count)
        return std::nullopt;
    return static_cast<int>(v);
}

// "P16" to "P23" as the pin list shows them, or the bare number 16 to 23.
std::optional<int> pinNumber(const std::string& text)
{
    // Either case of the prefix is dropped before conversion, so "P18", "p18" and "18" all give
    // 18.
    const bool named = !text.empty() && (text[0] == 'P' || text[0] == 'p');
    const std::int32_t v = textToLong(named ? text.substr(1) : text);
    if (v < 16 || v > 23)
        return std::nullopt;
    return static_cast<int>(v);
}

// One of two words: 0 for the first, 1 for the second.
std::optional<int> choice(const std::string& text, const char* first, const char* second)
{
    // The comparison is exact, so "OUT" does not match "out".
    if (text == first)
        return 0;
    if (text == second)
        return 1;
    return std::nullopt;
}

CommandResult runTone(const Args& args, CliEnv& env)
{
    if (!args.empty() && args.size() != 3)
        return argumentError(env, "tone takes FREQUENCY DURATION ATTENUATION, or nothing");
    // Without arguments the struct's own defaults stand; with three, the texts are passed on
    // unconverted.
    ToneParams params;
    if (args.size() == 3)
        params = ToneParams{args[0], args[1], args[2]};
    return playTone(params, env.ctx);
}

CommandResult runAdc(const Args& args, CliEnv& env)
{
    if (args.size() != 1)
        return argumentError(env, "adc takes CHANNEL");
    const std::optional<int> channel = radioIndex(args[0], 4);
    if (!channel)
        return argumentError(env, "adc CHANNEL must be 0 to 3");
    return readAdc(AdcParams{*channel}, env.ctx);
}

CommandResult runDac(const Args& args, CliEnv& env)
{
    if (args.size() != 2)
        return argumentError(env, "dac takes CHANNEL VALUE");
    const std::optional<int> channel = radioIndex(args[0], 2);
    if (!channel)
        return argumentError(env, "dac CHANNEL must be 0 or 1");
    // Only the channel is checked here; the value goes on as text for setDac to deal with.
    return setDac(DacParams{*channel, args[1]}, env.ctx);
}

CommandResult runSetPin(const Args& args, CliEnv& env)
{
    if (args.size() != 3)
        return argumentError(env, "set-pin takes PIN in|out low|high");
    const std::optional<int> pin = pinNumber(args[0]);
    if (!pin)
        return argumentError(env, "set-pin PIN must be 16 to 23 or P16 to P23");
    const std::optional<int> direction = choice(args[1], "in", "out");
    if (!direction)
        return argumentError(env, "set-pin direction must be in or out");
    const std::optional<int> state = choice(args[2], "low", "high");
    if (!state)
        return argumentError(env, "set-pin state must be low or high");
    // "set-pin P16 out high" arrives here as pin 16, direction 1, state 1.
    return setPinStatus(PinParams{*pin, *direction, *state}, env.ctx);
}

CommandResult runGetPins(const Args& args, CliEnv& env)
{
    if (!args.empty())
        return argumentError(env, "get-pins takes no arguments");
    return getPinStatus(env.ctx);
}

} // namespace

void addAuxioCommands(std::vector<CliCommand>& commands)
{
    // The flag says that the command needs a port. readsOptions keeps its default of false, so
    // these functions do not handle "--" themselves.
    commands.push_back({"tone", "[FREQUENCY DURATION ATTENUATION]", true, runTone});
    commands.push_back({"adc", "CHANNEL", true, runAdc});
    commands.push_back({"dac", "CHANNEL VALUE", true, runDac});
    commands.push_back({"set-pin", "PIN in|out low|high", true, runSetPin});
    commands.push_back({"get-pins", "", true, runGetPins});
    addMonitorCommand(commands);
}

} // namespace tavrel
