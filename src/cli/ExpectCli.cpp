#include "CliCommand.h"
#include "CliResults.h"

#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/display/Drawing.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/sd/ViewDirectory.h"
#include "protocol/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tavrel {

namespace {

using Args = std::vector<std::string>;

constexpr int kWaitStepMs = 50; // a stop is noticed within this

// "250ms" or "2s" in milliseconds; nullopt for anything else.
std::optional<long long> durationMs(const std::string& text)
{
    const std::size_t digits = text.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || digits > 9)
        return std::nullopt;
    const long long n = std::atoll(text.substr(0, digits).c_str());
    const std::string unit = text.substr(digits);
    if (unit == "ms")
        return n;
    if (unit == "s")
        return n * 1000;
    return std::nullopt;
}

Outcome runWait(const Args& args, CliEnv& env)
{
    const std::optional<long long> ms = args.size() == 1 ? durationMs(args[0]) : std::nullopt;
    if (!ms)
        return argumentError(env, "wait takes a DURATION such as 250ms or 2s");
    for (long long left = *ms; left > 0; left -= kWaitStepMs) {
        if (env.op.stopRequested())
            return Outcome::Stopped;
        env.ctx.clock.pause(static_cast<int>(std::min<long long>(left, kWaitStepMs)));
    }
    return Outcome::Done;
}

// The expectation was not met: said as a message and on standard error.
Outcome missed(CliEnv& env, const std::string& text)
{
    env.missed = true;
    env.op.message(text, "expect");
    env.op.error("tavrel-cli: " + text);
    return Outcome::Failed;
}

std::optional<int> number(const std::string& text)
{
    const std::optional<std::int32_t> n = wholeInteger(text);
    return n ? std::optional<int>(*n) : std::nullopt;
}

Outcome runExpectAdc(const Args& args, CliEnv& env)
{
    const std::optional<int> channel = args.size() == 3 ? number(args[0]) : std::nullopt;
    const std::optional<int> low = args.size() == 3 ? number(args[1]) : std::nullopt;
    const std::optional<int> high = args.size() == 3 ? number(args[2]) : std::nullopt;
    if (!channel || !low || !high || *channel < 0 || *channel > 3)
        return argumentError(env, "expect-adc takes CHANNEL (0 to 3) MIN MAX");
    const Outcome outcome = readAdc(AdcParams{*channel}, env.ctx);
    const std::optional<int> seen = adcValue(env.op.record());
    if (outcome != Outcome::Done || !seen)
        return Outcome::Failed;
    if (*seen < *low || *seen > *high)
        return missed(env, "expected ADC channel " + std::to_string(*channel) + " from " +
                               std::to_string(*low) + " to " + std::to_string(*high) + ", seen " +
                               std::to_string(*seen));
    return Outcome::Done;
}

// "P16=1" or "16=0": the pin and its level.
bool pinLevel(const std::string& word, int& pin, char& level)
{
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos || eq + 2 != word.size())
        return false;
    std::string name = word.substr(0, eq);
    if (!name.empty() && (name[0] == 'P' || name[0] == 'p'))
        name.erase(0, 1);
    const std::optional<int> n = number(name);
    level = word[eq + 1];
    pin = n.value_or(0);
    return n && pin >= 16 && pin <= 23 && (level == '0' || level == '1');
}

Outcome runExpectPins(const Args& args, CliEnv& env)
{
    std::vector<std::pair<int, char>> wanted;
    for (const std::string& word : args) {
        int pin = 0;
        char level = 0;
        if (!pinLevel(word, pin, level))
            return argumentError(env, "expect-pins takes P16=0 to P23=1, not " + word);
        wanted.emplace_back(pin, level);
    }
    if (wanted.empty())
        return argumentError(env, "expect-pins takes one or more P16=0 to P23=1");
    const Outcome outcome = getPinStatus(env.ctx);
    const std::optional<std::string> digits = pinDigits(env.op.record());
    if (outcome != Outcome::Done || !digits)
        return Outcome::Failed;
    std::string expected;
    std::string seen;
    for (const auto& [pin, level] : wanted) {
        const char is = (*digits)[static_cast<std::size_t>(23 - pin)];
        if (is == level)
            continue;
        const std::string name = std::string("P").append(std::to_string(pin)).append("=");
        expected.append(expected.empty() ? "" : " ").append(name).push_back(level);
        seen.append(seen.empty() ? "" : " ").append(name).push_back(is);
    }
    if (!expected.empty())
        return missed(env, "expected " + expected + ", seen " + seen);
    return Outcome::Done;
}

std::string rgbText(int r, int g, int b)
{
    return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
}

Outcome runExpectPixel(const Args& given, CliEnv& env)
{
    Args args;
    std::optional<int> tolerance = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] == "--tolerance" && i + 1 < given.size())
            tolerance = number(given[++i]);
        else if (isFlagWord(given[i]))
            return argumentError(env, unknownOptionText(given[i], env.command));
        else if (!endsOptions(given[i]))
            args.push_back(given[i]);
    }
    std::optional<int> c[3];
    for (int i = 0; i < 3 && args.size() == 5; ++i)
        c[i] = number(args[static_cast<std::size_t>(2 + i)]);
    if (args.size() != 5 || !c[0] || !c[1] || !c[2] || !tolerance || *tolerance < 0)
        return argumentError(env, "expect-pixel takes X Y R G B [--tolerance N]");
    const ReadPixelResult result = readPixelColor({pointFromText(args[0], args[1])}, env.ctx);
    const std::optional<PixelColor> seen = pixelValue(env.op.record());
    if (result.outcome != Outcome::Done || !seen)
        return result.outcome == Outcome::Refused ? Outcome::Refused : Outcome::Failed;
    if (std::abs(seen->r - *c[0]) > *tolerance || std::abs(seen->g - *c[1]) > *tolerance ||
        std::abs(seen->b - *c[2]) > *tolerance)
        return missed(env, "expected pixel " + args[0] + " " + args[1] + " to be " +
                               rgbText(*c[0], *c[1], *c[2]) + " (tolerance " +
                               std::to_string(*tolerance) + "), seen " +
                               rgbText(seen->r, seen->g, seen->b));
    return Outcome::Done;
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

Outcome runExpectFile(const Args& args, CliEnv& env)
{
    const std::optional<int> size = args.size() == 2 ? number(args[1]) : std::nullopt;
    if (args.empty() || args.size() > 2 || (args.size() == 2 && (!size || *size < 0)))
        return argumentError(env, "expect-file takes NAME [SIZE]");
    const Outcome outcome = viewDirectory(env.ctx);
    const std::optional<std::vector<CardEntry>> entries = listingValue(env.op.record());
    if (outcome != Outcome::Done || !entries)
        return Outcome::Failed;
    const auto it = std::find_if(entries->begin(), entries->end(),
                                 [&](const CardEntry& e) { return sameName(e.name, args[0]); });
    if (it == entries->end())
        return missed(env, "expected the card file " + args[0] + ", seen no such file");
    if (size && it->size != *size)
        return missed(env, "expected the card file " + args[0] + " of " + std::to_string(*size) +
                               " bytes, seen " + std::to_string(it->size) + " bytes");
    return Outcome::Done;
}

} // namespace

void addExpectCommands(std::vector<CliCommand>& commands)
{
    commands.push_back({"wait", "DURATION (250ms, 2s)", false, runWait});
    commands.push_back({"expect-pixel", "X Y R G B [--tolerance N]", true, runExpectPixel, true});
    commands.push_back({"expect-adc", "CHANNEL MIN MAX", true, runExpectAdc});
    commands.push_back({"expect-pins", "P16=1 P17=0 ...", true, runExpectPins});
    commands.push_back({"expect-file", "NAME [SIZE]", true, runExpectFile});
}

} // namespace tavrel
