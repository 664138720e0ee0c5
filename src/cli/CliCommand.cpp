/*
 * Provides what the commands share: refusing arguments, parsing strict numbers, splitting flags
 * from positional words and suggesting a near word for a mistyped one. allCommands gathers the
 * table from each subsystem, and the error texts search that same table, so a new command or a new
 * option in a usage text is suggested without further work. Refusals go through argumentError,
 * which prints and hands back the outcome for the caller to return.
 */
#include "CliCommand.h"

#include "CardCli.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace tavrel {

Outcome argumentError(CliEnv& env, const std::string& text)
{
    env.op.error("tavrel-cli: " + text);
    return Outcome::Refused;
}

std::optional<int> rigNumber(const std::string& word)
{
    const std::size_t digitsAt = !word.empty() && word[0] == '-' ? 1 : 0;
    const std::string digits = word.substr(digitsAt);
    // Ten digits hold any 32-bit value and keep stoll from overflowing. The range check below then
    // refuses 2147483648 but accepts -2147483648. Leading zeros count towards the ten, and a plus
    // sign is refused.
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long n = std::stoll(digits) * (digitsAt == 1 ? -1 : 1);
    if (n < INT32_MIN || n > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(n);
}

Outcome wordError(CliEnv& env, const std::string& what, const std::string& word)
{
    return argumentError(env, env.command + " " + what + ", not '" + word + "'");
}

// Flags may stand between positional words, and a repeated flag is recorded each time. The
// argument list is replaced only on success.
bool takeFlags(CliEnv& env, std::vector<std::string>& args, const std::vector<std::string>& known,
               std::vector<std::string>& given)
{
    std::vector<std::string> rest;
    bool options = true;
    for (const std::string& a : args) {
        // Only the first "--" is dropped; a second one is kept as a positional word.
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
    // "-5" and "-.5" are taken as values, "-h" as an option.
    return !(next >= '0' && next <= '9') && next != '.';
}

namespace {

// The options of tavrel-cli itself, given before the command word.
const std::vector<std::string> kGlobalOptions = {"--port",      "--baud",           "--trace",
                                                 "--json",      "--junit",          "--script",
                                                 "--fail-fast", "--emulator-option"};

// The number of single-character edits between two words.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    // One row of the edit-distance table is enough: row[j] is the distance from the part of a read
    // so far to the first j characters of b. "adc" and "dac" are 2 apart.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before being overwritten, since the next column needs it as its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string closestWord(const std::string& word, const std::vector<std::string>& candidates)
{
    std::vector<std::string> begun; // candidates that begin with the word
    // From three characters on, a beginning that fits one candidate wins regardless of distance:
    // "capt" finds "capture". With several fits the edit distance decides.
    for (const std::string& c : candidates)
        if (word.size() >= 3 && c.rfind(word, 0) == 0)
            begun.push_back(c);
    if (begun.size() == 1)
        return begun.front();
    std::string best;
    // The limit is exclusive: a word of 3 letters allows 1 edit, one of 9 allows 3. On a tie the
    // earlier candidate stays.
    std::size_t bestDistance = std::max<std::size_t>(1, word.size() / 3) + 1;
    for (const std::string& c : candidates) {
        const std::size_t d = editDistance(word, c);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

std::string unknownCommandText(const std::string& word)
{
    std::vector<std::string> names = kGlobalOptions;
    names.insert(names.end(), {"--version", "--help"});
    // Options are compared with options and commands with commands, so a mistyped option never
    // brings up a command.
    if (!isFlagWord(word)) {
        names.clear();
        for (const CliCommand& c : allCommands())
            names.push_back(c.name);
    }
    const std::string near = closestWord(word, names);
    return std::string(isFlagWord(word) ? "unknown option '" : "unknown command '") + word + "'" +
           (near.empty() ? "" : "; did you mean " + near + "?") + " (see --help)";
}

namespace {

// " (did you mean --solid?)" for an option of `command` near `option`, as
// its usage names its options; empty when none is near.
std::string commandOptionHint(const std::string& option, const std::string& command)
{
    std::vector<std::string> options;
    for (const CliCommand& c : allCommands()) {
        if (c.name != command)
            continue;
        // The usage text doubles as the list of options: from "[--json]" the scan takes "--json",
        // stopping at the bracket.
        for (std::size_t at = c.usage.find("--"); at != std::string::npos;
             at = c.usage.find("--", at + 2)) {
            std::size_t end = at + 2;
            while (end < c.usage.size() &&
                   (std::isalnum(static_cast<unsigned char>(c.usage[end])) || c.usage[end] == '-'))
                ++end;
            // A bare "--" in the usage names no option.
            if (end > at + 2)
                options.push_back(c.usage.substr(at, end - at));
        }
    }
    const std::string near = closestWord(option, options);
    return near.empty() ? std::string() : " (did you mean " + near + "?)";
}

} // namespace

std::string unknownOptionText(const std::string& word, const std::string& command)
{
    // "--port=X" is looked up as "--port"; without "=" the whole word is kept.
    const std::string name = word.substr(0, word.find('='));
    // Checked before any suggestion, because the word is right and only its place is wrong.
    if (std::find(kGlobalOptions.begin(), kGlobalOptions.end(), name) != kGlobalOptions.end())
        return word + " is an option of tavrel-cli itself: give it before the command word " +
               command;
    return "unknown option '" + word + "' for " + command + commandOptionHint(name, command) +
           "; use -- before a value that starts with -";
}

// The table is built anew on each call, in the order of these calls.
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
