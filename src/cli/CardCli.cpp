/*
 * Runs the card listing, the screen capture and the transfers of several files for the command
 * line. Listing and capture split off their flags first, call the shared command procedures, then
 * turn what comes back into a CommandResult. The several-file forms check all names before the
 * first transfer and then share one loop that stops at the first failure. Capture works through a
 * temporary folder that is removed when the function returns.
 */
#include "CardCli.h"
#include "CliResults.h"

#include "commands/sd/CaptureScreen.h"
#include "commands/sd/CardListing.h"
#include "commands/sd/SdFileCommands.h"
#include "commands/transfer/FileTransfer.h"
#include "commands/transfer/TransferName.h"
#include "files/LocalFile.h"
#include "image/Bmp.h"
#include "image/Png.h"
#include "protocol/ForwardingOperator.h"

#include <cctype>
#include <filesystem>
#include <random>

namespace tavrel {

namespace {

using Args = std::vector<std::string>;

// Keeps the status text to itself: sd-ls prints the files, not the log line.
class OwnStatus : public ForwardingOperator {
public:
    using ForwardingOperator::ForwardingOperator;
    // Held here instead of being forwarded, so status() still answers with the last text set.
    void setStatus(const std::string& text) override { m_status = text; }
    std::string status() const override { return m_status; }

private:
    std::string m_status;
};

CommandResult runList(const Args& given, CliEnv& env)
{
    // takeFlags rewrites the list it is given, so it works on a copy.
    Args args = given;
    Args flags;
    if (!takeFlags(env, args, {"--json"}, flags))
        return Outcome::Refused;
    if (!args.empty())
        return argumentError(env, "sd-ls takes [--json]");
    OwnStatus quiet(env.op);
    // The same port and clock are used; only the operator is replaced, for this one call.
    CommandContext ctx{env.ctx.port, env.ctx.clock, quiet};
    const CardListing listing = listCard(ctx);
    CommandResult result(listing.outcome);
    result.answer = listing.answer;
    // A stop is passed on as it is, before the missing files could be reported as a failure.
    if (listing.outcome == Outcome::Stopped)
        return result;
    // Two cases end here: a listing that completed but could not be parsed, and one that did not
    // complete. Both show the raw text and count as failed.
    if (!listing.files) {
        env.op.error(listing.outcome == Outcome::Done
                         ? "tavrel-cli: the card's listing could not be read as files:"
                         : "tavrel-cli: the card's listing did not end:");
        env.op.error(TextOperator::lines(listing.text));
        result.outcome = Outcome::Failed;
        return result;
    }
    // Once there are files the result is Done, whatever other outcome than Stopped the listing
    // had.
    result.outcome = Outcome::Done;
    result.values.listing = listing.files;
    result.values.listingText = listing.text;
    if (env.op.recordOnly())
        return result; // the result's values say it
    if (flags.empty()) {
        for (const CardFile& file : *listing.files)
            env.op.printLine(file.name + "\t" + std::to_string(file.size));
        return result;
    }
    std::string json = "[";
    for (const CardFile& file : *listing.files) {
        // The opening bracket alone has size 1, so the separator is left out before the first file
        // only.
        json += json.size() > 1 ? ", " : "";
        json += "{\"name\": " + jsonString(file.name) + ", \"size\": " + std::to_string(file.size) +
                "}";
    }
    env.op.printLine(json + "]");
    return result;
}

// Every name that breaks the transfer rule, each with the rule's message.
bool refuseNames(const Args& names, CliEnv& env)
{
    // The loop goes on after a refusal, so one run reports all the bad names.
    bool refused = false;
    for (const std::string& name : names) {
        // The rule is applied to the file name without its folders. An empty argument that the
        // rule lets through is refused separately below.
        std::string why = transferNameRefusal(fileNameOf(name));
        if (why.empty() && name.empty())
            why = "no file named";
        if (!why.empty()) {
            argumentError(env, "'" + name + "': " + why);
            refused = true;
        }
    }
    return refused;
}

// The files in turn up to the first that fails; the result of the last one
// tried, its size the sum of the files moved.
CommandResult oneAfterAnother(const Args& pcFiles, CliEnv& env,
                              CommandResult (*procedure)(const TransferParams&, CommandContext&))
{
    // An empty list leaves this start value, giving Done with a size of 0.
    CommandResult last(Outcome::Done);
    std::uint64_t moved = 0;
    for (const std::string& pcFile : pcFiles) {
        last = procedure(TransferParams{pcFile}, env.ctx);
        moved += last.values.fileSize.value_or(0);
        if (last.outcome != Outcome::Done)
            return last;
    }
    // After files of 100 and 250 bytes the result reports 350, not the last file's 250.
    last.values.fileSize = moved;
    return last;
}

// Owns a newly made folder under the system's temporary directory and deletes it with its contents
// on destruction.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("tavrel-capture-" + std::to_string(random()) + std::to_string(random()));
        // create_directory returns true only when it made the folder itself, so one that existed
        // already is neither used nor deleted later.
        m_made = std::filesystem::create_directory(m_path, m_ec);
    }
    ~TemporaryFolder()
    {
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, which matters
        // in a destructor.
        if (m_made)
            std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    bool made() const { return m_made; }
    std::string utf8() const
    {
        // u8string gives std::string in C++17 but std::u8string from C++20; copying by iterators
        // suits both.
        const auto text = m_path.u8string();
        return std::string(text.begin(), text.end());
    }

private:
    std::filesystem::path m_path;
    std::error_code m_ec;
    bool m_made = false;
};

// Only the text is lowered, so the tail must be given in lower case: "Shot.PNG" ends with ".png".
bool endsWith(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = text[text.size() - tail.size() + i];
        if (std::tolower(static_cast<unsigned char>(c)) != tail[i])
            return false;
    }
    return true;
}

CommandResult runCapture(const Args& given, CliEnv& env)
{
    Args args = given;
    Args flags;
    if (!takeFlags(env, args, {"--keep"}, flags))
        return Outcome::Refused;
    if (args.size() != 1)
        return argumentError(env, "capture takes OUT.png|OUT.bmp [--keep]");
    const std::string& out = args[0];
    const bool png = endsWith(out, ".png");
    if (!png && !endsWith(out, ".bmp"))
        return argumentError(env, "capture OUT: the picture's name must end in .png or .bmp");
    // Must stay in scope until the picture is written; leaving the function removes the folder.
    TemporaryFolder folder;
    if (!folder.made())
        return argumentError(env, "capture: no temporary folder could be made");
    const Capture shot = captureScreen({folder.utf8()}, env.ctx);
    Outcome outcome = shot.outcome;
    if (shot.picture) {
        const SaveResult saved =
            png ? writePngFile(out, *shot.picture) : writeBmpFile(out, *shot.picture, 24);
        if (!saved.ok()) {
            env.op.message("The picture could not be saved: " + saved.cause);
            outcome = Outcome::Failed;
        }
    }
    // No flags means that --keep was not given. The card's file is erased even when saving the
    // picture failed, but not after a stop, and a failed erase can only worsen the outcome.
    if (!shot.cardName.empty() && flags.empty() && outcome != Outcome::Stopped)
        outcome = worse(outcome, eraseFile(SdFileParams{shot.cardName}, env.ctx).outcome);
    CommandResult result(outcome);
    result.answer = shot.answer;
    return result;
}

} // namespace

CommandResult getSeveral(const Args& args, CliEnv& env)
{
    // Three words are the least: "--to", the folder and one name.
    if (args.size() < 3 || args[0] != "--to")
        return argumentError(env, "sd-get takes PCFILE, or --to DIR NAME...");
    const Args names(args.begin() + 2, args.end());
    bool refused = false;
    for (const std::string& name : names) {
        if (const std::string why = fetchRefusal(name); !why.empty()) {
            argumentError(env, "'" + name + "': " + why);
            refused = true;
        }
    }
    if (refused)
        return Outcome::Refused;
    Args pcFiles;
    // "--to pics A.BMP" becomes "pics/A.BMP".
    for (const std::string& name : names)
        pcFiles.push_back(args[1] + "/" + name);
    return oneAfterAnother(pcFiles, env, getFileFromSd);
}

CommandResult sendSeveral(const Args& args, CliEnv& env)
{
    if (refuseNames(args, env))
        return Outcome::Refused;
    return oneAfterAnother(args, env, sendFileToSd);
}

void addCardCommands(std::vector<CliCommand>& commands)
{
    // The last value marks the command as reading its own options, so takeFlags gets to see "--".
    commands.push_back({"sd-ls", "[--json]", true, runList, true});
    commands.push_back({"capture", "OUT.png|OUT.bmp [--keep]", true, runCapture, true});
}

} // namespace tavrel
