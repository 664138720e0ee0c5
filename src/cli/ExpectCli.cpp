/*
 * Checks what the module reports against what a command line expects, and offers a pause between
 * commands. An expect handler checks its words, reads through the ordinary command function, and
 * describes the expected and seen values as JSON along with a text that is empty when they match.
 * compared then settles the outcome and leaves the check in env.check, from where it reaches the
 * result line. Handlers may fill in 0 for a value that was not read, because compared tests for a
 * valid value before it trusts the match.
 */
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
    // The index of the first other character is also the number of leading digits: 3 for "250ms".
    // Zero means no number, as in "-5ms", and npos means no unit. The limit of nine digits keeps
    // the product with 1000 well within a long long.
    const std::size_t digits = text.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || digits > 9)
        return std::nullopt;
    const long long n = std::atoll(text.substr(0, digits).c_str());
    // All the rest must be the unit, so "1.5s" fails: its rest is ".5s".
    const std::string unit = text.substr(digits);
    if (unit == "ms")
        return n;
    if (unit == "s")
        return n * 1000;
    return std::nullopt;
}

CommandResult runWait(const Args& args, CliEnv& env)
{
    if (args.size() != 1)
        return argumentError(env, "wait takes a DURATION such as 250ms or 2s");
    const std::optional<long long> ms = durationMs(args[0]);
    if (!ms)
        return wordError(env, "DURATION must be a whole number of ms or s such as 250ms or 2s",
                         args[0]);
    // Pauses in short steps so that a stop can cut in: 120 ms become 50, 50 and 20. A duration of
    // 0 skips the loop and is done at once.
    for (long long left = *ms; left > 0; left -= kWaitStepMs) {
        if (env.op.stopRequested())
            return Outcome::Stopped;
        env.ctx.clock.pause(static_cast<int>(std::min<long long>(left, kWaitStepMs)));
    }
    return Outcome::Done;
}

// The comparison once the module's answer is in: a value that cannot stand
// (or none) fails the command as read; a value that differs fails it as
// missed, said as a message and on standard error.
CommandResult compared(CliEnv& env, CommandResult read, ExpectationCheck check,
                       const std::string& missedText)
{
    const bool valid = holdsValue(read) && valueValid(read);
    // The seen text may have been made from a stand-by 0, so it is replaced by null when no valid
    // value was read.
    if (!valid)
        check.seen = "null";
    check.passed = valid && missedText.empty();
    env.check = check;
    if (!valid) {
        // The outcome becomes at least a failure, even if the read itself was reported as done.
        read.outcome = worse(read.outcome, Outcome::Failed);
        return read;
    }
    if (missedText.empty())
        return read;
    // Set only when a valid value differs, which keeps a missed expectation apart from a failed
    // read.
    env.missed = true;
    env.op.message(missedText, "expect");
    env.op.error("tavrel-cli: " + missedText);
    read.outcome = Outcome::Failed;
    return read;
}

// Names are quoted here, but values go in as they are and must already be JSON: {"size", "12"}
// gives {"size":12}, and a text has to pass through jsonString first.
std::string jsonObject(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string json = "{";
    // A length above 1 means that a field already follows the brace, so a comma is due.
    for (const auto& [name, value] : fields)
        json.append(json.size() > 1 ? "," : "").append(jsonString(name)).append(":").append(value);
    return json + "}";
}

// Pairs names and numbers by position; n needs at least as many entries as names.
std::string numbersObject(const std::vector<std::string>& names, const std::vector<int>& n)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (std::size_t i = 0; i < names.size(); ++i)
        fields.emplace_back(names[i], std::to_string(n[i]));
    return jsonObject(fields);
}

// The rig's numbers in order; a word that is not one is refused by name.
bool rigNumbers(CliEnv& env, const Args& words, const std::vector<std::string>& names,
                std::vector<int>& out)
{
    // Names must cover each word, since a refusal quotes the name at the same index. Numbers
    // before the bad word are already in out, so callers drop it on false.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<int> n = rigNumber(words[i]);
        if (!n) {
            wordError(env, names[i] + " must be a whole number", words[i]);
            return false;
        }
        out.push_back(*n);
    }
    return true;
}

CommandResult runExpectAdc(const Args& args, CliEnv& env)
{
    if (args.size() != 3)
        return argumentError(env, "expect-adc takes CHANNEL (0 to 3) MIN MAX");
    std::vector<int> n;
    if (!rigNumbers(env, args, {"CHANNEL", "MIN", "MAX"}, n))
        return Outcome::Refused;
    if (n[0] < 0 || n[0] > 3)
        return wordError(env, "CHANNEL must be 0 to 3", args[0]);
    // MIN equal to MAX is allowed and asks for one exact value.
    if (n[1] > n[2])
        return argumentError(env, "expect-adc MIN " + args[1] + " is above MAX " + args[2] +
                                      ": no value can be in that range");
    const CommandResult read = readAdc(AdcParams{n[0]}, env.ctx);
    // The 0 for a missing reading could lie inside the range, as in "0 0 100". The command still
    // fails then, because compared finds no valid value.
    const int seen = read.values.adc ? read.values.adc->value : 0;
    const ExpectationCheck check{numbersObject({"channel", "min", "max"}, n), std::to_string(seen)};
    std::string missedText;
    // Both ends belong to the range: with 100 to 200, a reading of 200 passes and 201 is missed.
    if (seen < n[1] || seen > n[2])
        missedText = "expected ADC channel " + std::to_string(n[0]) + " from " +
                     std::to_string(n[1]) + " to " + std::to_string(n[2]) + ", seen " +
                     std::to_string(seen);
    return compared(env, read, check, missedText);
}

// "P16=1" or "16=0": the pin and its level.
bool pinLevel(const std::string& word, int& pin, char& level)
{
    const std::size_t eq = word.find('=');
    // Exactly one character may follow the equals sign. "P16=1" has it at index 3 and a length of
    // 5, which fits; "P16=10" is refused.
    if (eq == std::string::npos || eq + 2 != word.size())
        return false;
    std::string name = word.substr(0, eq);
    if (!name.empty() && (name[0] == 'P' || name[0] == 'p'))
        name.erase(0, 1);
    const std::optional<int> n = name.empty() || name[0] == '-' ? std::nullopt : rigNumber(name);
    level = word[eq + 1];
    // The outputs are written even for a word that is refused, so they count only when the result
    // is true.
    pin = n.value_or(0);
    return n && pin >= 16 && pin <= 23 && (level == '0' || level == '1');
}

CommandResult runExpectPins(const Args& args, CliEnv& env)
{
    // The words are all parsed before the pins are read, so a bad one late in the list is refused
    // without a request to the module.
    std::vector<std::pair<int, char>> wanted;
    for (const std::string& word : args) {
        int pin = 0;
        char level = 0;
        if (!pinLevel(word, pin, level))
            return wordError(env, "takes P16=0 to P23=1", word);
        wanted.emplace_back(pin, level);
    }
    if (wanted.empty())
        return argumentError(env, "expect-pins takes one or more P16=0 to P23=1");
    const CommandResult read = getPinStatus(env.ctx);
    const std::uint8_t levels = read.values.pins.value_or(0);
    std::vector<std::pair<std::string, std::string>> expectedFields;
    std::vector<std::pair<std::string, std::string>> seenFields;
    std::string expected;
    std::string seen;
    for (const auto& [pin, level] : wanted) {
        // Bit 0 is P16 and bit 7 is P23. With levels 0x05, P16 and P18 are high and the other pins
        // are low.
        const char is = ((levels >> (pin - 16)) & 1) != 0 ? '1' : '0';
        expectedFields.emplace_back(std::to_string(pin), std::string(1, level));
        seenFields.emplace_back(std::to_string(pin), std::string(1, is));
        // The JSON fields list each wanted pin, but the message names only those that differ, such
        // as "expected P16=1, seen P16=0".
        if (is == level)
            continue;
        const std::string name = std::string("P").append(std::to_string(pin)).append("=");
        expected.append(expected.empty() ? "" : " ").append(name).push_back(level);
        seen.append(seen.empty() ? "" : " ").append(name).push_back(is);
    }
    const ExpectationCheck check{jsonObject(expectedFields), jsonObject(seenFields)};
    return compared(env, read, check,
                    expected.empty() ? std::string() : "expected " + expected + ", seen " + seen);
}

std::string rgbText(int r, int g, int b)
{
    return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
}

CommandResult runExpectPixel(const Args& given, CliEnv& env)
{
    Args args;
    std::string tolerance = "0";
    for (std::size_t i = 0; i < given.size(); ++i) {
        // As the last word, "--tolerance" has no value to take and falls through to the option
        // test below. If it is given twice, the later value counts.
        if (given[i] == "--tolerance" && i + 1 < given.size())
            tolerance = given[++i];
        else if (isFlagWord(given[i]))
            return argumentError(env, unknownOptionText(given[i], env.command));
        else if (!endsOptions(given[i]))
            args.push_back(given[i]);
    }
    if (args.size() != 5)
        return argumentError(env, "expect-pixel takes X Y R G B [--tolerance N]");
    // Added as the sixth word, so that it is parsed and named like the others and ends up in n[5].
    args.push_back(tolerance);
    std::vector<int> n;
    if (!rigNumbers(env, args, {"X", "Y", "R", "G", "B", "--tolerance"}, n))
        return Outcome::Refused;
    // Starts at 2 because X and Y are not range-checked here. Indexes 2 to 4 are colours up to
    // 255; index 5 is the tolerance, which has no upper limit.
    for (std::size_t i = 2; i < 6; ++i)
        if (n[i] < 0 || (i < 5 && n[i] > 255))
            return wordError(env,
                             std::string(i < 5 ? "R, G and B must be 0 to 255"
                                               : "--tolerance must be 0 or more"),
                             args[i]);
    const CommandResult read = readPixelColor({Point{n[0], n[1]}}, env.ctx);
    // A refused read leaves without passing through compared, so no check is recorded for it.
    if (read.outcome == Outcome::Refused)
        return read;
    const ColorRef c = read.values.pixel.value_or(0);
    const int r = redOf(c);
    const int g = greenOf(c);
    const int b = blueOf(c);
    const ExpectationCheck check{
        numbersObject({"x", "y", "r", "g", "b", "tolerance"}, n),
        jsonObject({{"r", std::to_string(r)}, {"g", std::to_string(g)}, {"b", std::to_string(b)}})};
    std::string missedText;
    // Each channel is compared by itself: with tolerance 8, a wanted 100 accepts 92 to 108. One
    // channel outside is enough to miss.
    if (std::abs(r - n[2]) > n[5] || std::abs(g - n[3]) > n[5] || std::abs(b - n[4]) > n[5])
        missedText = "expected pixel " + args[0] + " " + args[1] + " to be " +
                     rgbText(n[2], n[3], n[4]) + " (tolerance " + std::to_string(n[5]) +
                     "), seen " + rgbText(r, g, b);
    return compared(env, read, check, missedText);
}

// Ignores case. The lengths are compared first because std::equal is given no end for b, and the
// casts are needed because toupper is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

CommandResult runExpectFile(const Args& args, CliEnv& env)
{
    if (args.empty() || args.size() > 2)
        return argumentError(env, "expect-file takes NAME [SIZE]");
    const bool sized = args.size() == 2;
    // A word that is not a number becomes -1, so one test refuses both that and a negative size. A
    // SIZE of 0 is valid and asks for an empty file.
    const int size = sized ? rigNumber(args[1]).value_or(-1) : 0;
    if (sized && size < 0)
        return wordError(env, "SIZE must be a whole number of bytes", args[1]);
    CommandResult read = viewDirectory(env.ctx);
    if (read.outcome == Outcome::Done && !read.values.listing)
        read.outcome = Outcome::Failed; // a listing in another form names no files
    // A local copy that must live as long as the iterator found in it, which is used down to the
    // last message.
    const std::vector<CardFile> files = read.values.listing.value_or(std::vector<CardFile>{});
    const auto it = std::find_if(files.begin(), files.end(),
                                 [&](const CardFile& f) { return sameName(f.name, args[0]); });
    // An omitted SIZE is shown as null, and a file that was not found as a null name without a
    // size.
    ExpectationCheck check{
        jsonObject({{"name", jsonString(args[0])},
                    {"size", sized ? std::to_string(size) : std::string("null")}}),
        it == files.end()
            ? "{\"name\":null}"
            : jsonObject({{"name", jsonString(it->name)}, {"size", std::to_string(it->size)}})};
    // Without SIZE, finding the name is enough. The size is not negative at this point, so the
    // cast to unsigned keeps its value.
    std::string missedText;
    if (it == files.end())
        missedText = "expected the card file " + args[0] + ", seen no such file";
    else if (sized && it->size != static_cast<std::uint64_t>(size))
        missedText = "expected the card file " + args[0] + " of " + std::to_string(size) +
                     " bytes, seen " + std::to_string(it->size) + " bytes";
    return compared(env, read, check, missedText);
}

} // namespace

void addExpectCommands(std::vector<CliCommand>& commands)
{
    commands.push_back({"wait", "DURATION (250ms, 2s)", false, runWait});
    // The only command here that takes an option, hence the extra true at the end.
    commands.push_back({"expect-pixel", "X Y R G B [--tolerance N]", true, runExpectPixel, true});
    commands.push_back({"expect-adc", "CHANNEL MIN MAX", true, runExpectAdc});
    commands.push_back({"expect-pins", "P16=1 P17=0 ...", true, runExpectPins});
    commands.push_back({"expect-file", "NAME [SIZE]", true, runExpectFile});
}

} // namespace tavrel
