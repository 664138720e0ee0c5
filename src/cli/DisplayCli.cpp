/*
 * Turns the words of the display commands into typed parameters and passes them to the functions
 * that carry the commands out. addDisplayCommands enters each handler in the table under its name
 * and usage text. A handler checks its words first and returns a refusal without calling the
 * command function if they do not fit. The colour handlers and read-pixel also update the colours
 * in env.state, which outlives the single call.
 */
#include "CliCommand.h"

#include "commands/display/DeviceInfo.h"
#include "commands/display/DrawCircle.h"
#include "commands/display/DrawLine.h"
#include "commands/display/DrawPolyline.h"
#include "commands/display/DrawRectangle.h"
#include "commands/display/DrawTriangle.h"
#include "commands/display/PrintCharacter.h"
#include "commands/display/PrintTextString.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/display/SetColor.h"
#include "commands/display/SetPixel.h"
#include "protocol/Numbers.h"

#include <algorithm>

namespace tavrel {

namespace {

using Args = std::vector<std::string>;

bool has(const Args& given, const char* flag)
{
    return std::find(given.begin(), given.end(), flag) != given.end();
}

// Splits off the flags and checks the count of what remains.
bool gather(CliEnv& env, const std::string& name, Args& args, const Args& flags, std::size_t count,
            Args& given)
{
    // The flags have to go first, because the count below is of positional words only. For "10 20
    // 5 --solid", args keeps three words and given receives "--solid". Since args is changed in
    // place, the handlers take their arguments by value.
    if (!takeFlags(env, args, flags, given))
        return false;
    // The exact count is what lets the handlers use fixed indexes such as args[2] without checking
    // again.
    if (args.size() != count) {
        argumentError(env, name + " takes " + std::to_string(count) + " arguments, not " +
                               std::to_string(args.size()));
        return false;
    }
    return true;
}

// Reads the words at i and i + 1, so the caller must have checked the count before; point number k
// of a list starts at word 2 * k.
Point pointAt(const Args& args, std::size_t i)
{
    return pointFromText(args[i], args[i + 1]);
}

TextOptions textOptions(const Args& given)
{
    return TextOptions{has(given, "--small") ? 1 : 0, has(given, "--column-row"),
                       has(given, "--transparent")};
}

// R G B, each 0 to 255: the colour a picker could hold.
bool colourOf(CliEnv& env, const std::string& name, const Args& args, ColorRef& color)
{
    // Flags are not split off here, so an option word counts as an argument like the others.
    if (args.size() != 3) {
        argumentError(env, name + " takes R G B");
        return false;
    }
    std::int32_t c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = textToLong(args[static_cast<std::size_t>(i)]);
        // The range is checked before the cast to eight bits, which would otherwise wrap: 256
        // would turn into 0 and 300 into 44. The caller's color is written only once all three
        // numbers have passed.
        if (c[i] < 0 || c[i] > 255) {
            argumentError(env, name + ": R, G and B are 0 to 255 each");
            return false;
        }
    }
    color = makeColor(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                      static_cast<std::uint8_t>(c[2]));
    return true;
}

CommandResult runSetBackground(const Args& args, CliEnv& env)
{
    ColorRef color = 0;
    if (!colourOf(env, "set-background", args, color))
        return Outcome::Refused;
    // Stored before the command runs, so the new background stays in the state whatever the
    // command returns.
    env.state.background = color;
    return setBackgroundColor({color}, env.ctx);
}

CommandResult runSetForeground(const Args& args, CliEnv& env)
{
    ColorRef color = 0;
    if (!colourOf(env, "set-foreground", args, color))
        return Outcome::Refused;
    // As with the background, the state changes before the outcome of the command is known.
    env.state.foreground = color;
    return setForegroundColor({color}, env.ctx);
}

CommandResult runReadPixel(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "read-pixel", args, {}, 2, given))
        return Outcome::Refused;
    CommandResult result = readPixelColor({pointAt(args, 0)}, env.ctx);
    // The colour read becomes the foreground, as if it had been picked. A result without a pixel
    // leaves the old foreground in place.
    if (result.values.pixel)
        env.state.foreground = *result.values.pixel;
    return result;
}

CommandResult runDeviceInfo(Args args, CliEnv& env)
{
    Args given;
    // A count of 0 means that a word other than the flag is refused.
    if (!gather(env, "device-info", args, {"--repeat"}, 0, given))
        return Outcome::Refused;
    return getDeviceInfo({has(given, "--repeat")}, env.ctx);
}

CommandResult runSetPixel(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "set-pixel", args, {}, 2, given))
        return Outcome::Refused;
    return setPixel({pointAt(args, 0)}, env.ctx);
}

CommandResult runDrawLine(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "draw-line", args, {}, 4, given))
        return Outcome::Refused;
    return drawLine({pointAt(args, 0), pointAt(args, 2)}, env.ctx);
}

CommandResult runDrawTriangle(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "draw-triangle", args, {"--solid", "--fill-background"}, 6, given))
        return Outcome::Refused;
    // The six words are three corners, starting at words 0, 2 and 4.
    return drawTriangle({pointAt(args, 0), pointAt(args, 2), pointAt(args, 4),
                         has(given, "--solid"), has(given, "--fill-background")},
                        env.ctx);
}

CommandResult runDrawCircle(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "draw-circle", args, {"--solid", "--fill-background"}, 3, given))
        return Outcome::Refused;
    // The first two words are the centre and the third is the radius.
    return drawCircle({pointAt(args, 0), textToLong(args[2]), has(given, "--solid"),
                       has(given, "--fill-background")},
                      env.ctx);
}

CommandResult runDrawRectangle(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "draw-rectangle", args, {"--fill", "--fill-background"}, 4, given))
        return Outcome::Refused;
    // The flag for a filled shape is "--fill" here, while the triangle and the circle use
    // "--solid".
    return drawRectangle(
        {pointAt(args, 0), pointAt(args, 2), has(given, "--fill"), has(given, "--fill-background")},
        env.ctx);
}

CommandResult runDrawPolyline(Args args, CliEnv& env)
{
    Args given;
    // The number of points varies, so gather with its fixed count does not fit; the flags are
    // split off directly and the count is checked below.
    if (!takeFlags(env, args, {}, given))
        return Outcome::Refused;
    const std::size_t n = args.size() / 2;
    // Halving drops a remainder, so the odd case needs its own test: 7 words give n = 3, yet the
    // last X has no Y. With 3 to 7 points, 6 to 14 words pass. The message spells out the limits,
    // so it has to change together with the constants.
    if (args.size() % 2 != 0 || n < static_cast<std::size_t>(kMinVertices) ||
        n > static_cast<std::size_t>(kMaxVertices))
        return argumentError(env, "draw-polyline takes 3 to 7 points, X and Y each");
    PolylineParams params;
    for (std::size_t i = 0; i < n; ++i)
        params.vertices.push_back(pointAt(args, 2 * i));
    return drawPolyline(params, env.ctx);
}

// Shared by both print commands. textOptions looks for these same names, so a flag added here has
// no effect until it is read there too.
const Args kTextFlags = {"--small", "--column-row", "--transparent"};

CommandResult runPrintChar(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "print-char", args, kTextFlags, 3, given))
        return Outcome::Refused;
    return printCharacter({pointAt(args, 0), args[2], textOptions(given)}, env.ctx);
}

CommandResult runPrintText(Args args, CliEnv& env)
{
    Args given;
    if (!gather(env, "print-text", args, kTextFlags, 3, given))
        return Outcome::Refused;
    // The text is a single word of the argument list, so text with spaces must arrive already
    // joined; otherwise the count of 3 refuses it.
    return printTextString({pointAt(args, 0), args[2], textOptions(given)}, env.ctx);
}

} // namespace

void addDisplayCommands(std::vector<CliCommand>& commands)
{
    // Commands added by others may be in the vector already. Remembering where this block begins
    // keeps the loop at the end from changing their readsOptions.
    const std::size_t first = commands.size();
    commands.push_back({"set-background", "R G B", true, runSetBackground});
    commands.push_back({"set-foreground", "R G B", true, runSetForeground});
    commands.push_back({"read-pixel", "X Y", true, runReadPixel});
    commands.push_back({"device-info", "[--repeat]", true, runDeviceInfo});
    commands.push_back({"set-pixel", "X Y", true, runSetPixel});
    commands.push_back({"draw-line", "X1 Y1 X2 Y2", true, runDrawLine});
    commands.push_back({"draw-triangle", "X1 Y1 X2 Y2 X3 Y3 [--solid] [--fill-background]", true,
                        runDrawTriangle});
    commands.push_back(
        {"draw-circle", "X Y RADIUS [--solid] [--fill-background]", true, runDrawCircle});
    commands.push_back(
        {"draw-rectangle", "X1 Y1 X2 Y2 [--fill] [--fill-background]", true, runDrawRectangle});
    commands.push_back({"draw-polyline", "X1 Y1 X2 Y2 X3 Y3 [... X7 Y7]", true, runDrawPolyline});
    commands.push_back({"print-char", "X Y CHARACTER [--small] [--column-row] [--transparent]",
                        true, runPrintChar});
    commands.push_back(
        {"print-text", "X Y TEXT [--small] [--column-row] [--transparent]", true, runPrintText});
    // All but the two colour commands split their arguments with takeFlags.
    for (std::size_t i = first; i < commands.size(); ++i)
        commands[i].readsOptions =
            commands[i].name != "set-background" && commands[i].name != "set-foreground";
}

} // namespace tavrel
