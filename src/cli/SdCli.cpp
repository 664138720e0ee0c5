/*
 * Builds the command-line entries for the SD card and appends them to the list of commands. Each
 * entry pairs a word and its usage text with a function that checks the number of arguments, packs
 * them into the parameter struct of the procedure and calls it with the context from CliEnv. Wrong
 * arguments end in argumentError before the procedure is reached. Commands of the same shape come
 * from the small factories named, transfer and noArguments; the others have a run function of
 * their own.
 */
#include "CardCli.h"
#include "CliCommand.h"

#include "commands/sd/ReadFromFile.h"
#include "commands/sd/SdDisplayCommands.h"
#include "commands/sd/SdFileCommands.h"
#include "commands/sd/SdPackets.h"
#include "commands/sd/ViewDirectory.h"
#include "commands/transfer/FileTransfer.h"
#include "protocol/Numbers.h"

#include <cctype>
#include <climits>
#include <optional>

namespace tavrel {

namespace {

using Args = std::vector<std::string>;

using NamedProcedure = CommandResult (*)(const SdFileParams&, CommandContext&);

// A command on one card file NAME. The window's name field takes at most 12
// characters; the commands that check again after the dialog give their own
// message, so only the others are held to the field's limit here.
CliCommand named(const std::string& word, NamedProcedure procedure, bool fieldLimit)
{
    // The lambda captures by value because it is kept in the CliCommand and runs long after this
    // call, when the parameters are gone.
    return {word, "NAME", true,
            [word, procedure, fieldLimit](const Args& args, CliEnv& env) -> CommandResult {
                if (args.size() != 1)
                    return argumentError(env, word + " takes NAME");
                if (fieldLimit && isLongSdName(args[0]))
                    return argumentError(env, word + " NAME: Enter no more than 12 characters.");
                return procedure(SdFileParams{args[0]}, env.ctx);
            }};
}

CommandResult runWrite(const Args& args, CliEnv& env)
{
    if (args.size() != 1)
        return argumentError(env, "sd-write takes TEXT");
    return writeToFile(WriteSdParams{args[0]}, env.ctx);
}

CommandResult runRead(const Args& args, CliEnv& env)
{
    if (args.size() != 1)
        return argumentError(env, "sd-read takes COUNT");
    // Text that is no whole number is refused here. The range is not looked at: whatever count
    // wholeInteger gives goes on to readFromFile.
    const std::optional<std::int32_t> count = wholeInteger(args[0]);
    if (!count)
        return argumentError(env, "sd-read COUNT: Enter an integer.");
    return readFromFile(ReadSdParams{*count}, env.ctx);
}

CommandResult runShowBitmap(const Args& args, CliEnv& env)
{
    // X and Y come together or not at all, so two arguments are refused. With NAME alone, params.x
    // and params.y keep the defaults of ShowBitmapParams.
    if (args.size() != 1 && args.size() != 3)
        return argumentError(env, "sd-show-bitmap takes NAME [X Y]");
    ShowBitmapParams params{args[0]};
    if (args.size() == 3) {
        params.x = args[1];
        params.y = args[2];
    }
    return showBitmap(params, env.ctx);
}

using TransferProcedure = CommandResult (*)(const TransferParams&, CommandContext&);

using SeveralProcedure = CommandResult (*)(const Args&, CliEnv&);

// One PC file goes to procedure and two or more go to several, which gets the whole argument list
// and the CliEnv instead of a TransferParams. The test for an empty name covers only the
// single-file case; the words of a longer list are passed on as they are.
CliCommand transfer(const std::string& word, TransferProcedure procedure, SeveralProcedure several,
                    const std::string& usage)
{
    return {word, usage, true,
            [word, procedure, several](const Args& args, CliEnv& env) -> CommandResult {
                if (args.size() > 1)
                    return several(args, env);
                if (args.size() != 1 || args[0].empty())
                    return argumentError(env, word + " takes PCFILE");
                return procedure(TransferParams{args[0]}, env.ctx);
            }};
}

// sd-get reads its one option, --to, itself; any other word that looks like
// an option is refused as for every command.
CliCommand getCommand()
{
    CliCommand command = transfer("sd-get", getFileFromSd, getSeveral, "PCFILE | --to DIR NAME...");
    command.readsOptions = true;
    // The capture copies the run function made by transfer before command.run is replaced, so one
    // is the plain form and not this lambda calling itself.
    command.run = [one = command.run](const Args& args, CliEnv& env) -> CommandResult {
        // Only a leading --to is recognised, and getSeveral receives it along with the rest. For
        // example, --to DIR A B arrives there as four words.
        if (!args.empty() && args[0] == "--to")
            return getSeveral(args, env);
        // takeFlags works on a copy with an empty list of known flags, and what is left in that
        // copy goes to the plain form: one word reaches getFileFromSd, more reach getSeveral.
        Args positional = args;
        std::vector<std::string> none;
        if (!takeFlags(env, positional, {}, none))
            return Outcome::Refused;
        return one(positional, env);
    };
    return command;
}

// For procedures that need nothing but the context. An extra word is refused rather than ignored,
// so a mistyped command does not run.
CliCommand noArguments(const std::string& word, CommandResult (*procedure)(CommandContext&))
{
    return {word, "", true, [word, procedure](const Args& args, CliEnv& env) -> CommandResult {
                if (!args.empty())
                    return argumentError(env, word + " takes no arguments");
                return procedure(env.ctx);
            }};
}

// The card's listing; when nothing came, the status says so, so that a silent
// module is not taken for an empty card.
CommandResult runDirectory(const Args& args, CliEnv& env)
{
    if (!args.empty())
        return argumentError(env, "sd-dir takes no arguments");
    const CommandResult result = viewDirectory(env.ctx);
    // The note is added after viewDirectory has returned, to the status as it stands then, so the
    // earlier text is kept. The result itself is returned unchanged.
    if (result.answer.kind == AnswerKind::Silent)
        env.op.setStatus(env.op.status() + "\r\n> No listing (the module did not answer)");
    return result;
}

} // namespace

void addSdCommands(std::vector<CliCommand>& commands)
{
    commands.push_back({"sd-dir", "", true, runDirectory});
    // The last argument is fieldLimit: it is true just for sd-erase, so a long name is refused
    // before eraseFile is called, while the other procedures receive the name whatever its length.
    commands.push_back(named("sd-open-write", openFileToWrite, false));
    commands.push_back(named("sd-open-read", openFileToRead, false));
    commands.push_back(named("sd-erase", eraseFile, true));
    commands.push_back({"sd-write", "TEXT", true, runWrite});
    commands.push_back({"sd-read", "COUNT", true, runRead});
    commands.push_back(noArguments("sd-close", closeFile));
    commands.push_back({"sd-show-bitmap", "NAME [X Y]", true, runShowBitmap});
    commands.push_back(named("sd-run", runProgram, false));
    // The window asks first; the command line has already been asked.
    commands.push_back(named("sd-print-screen", printScreen, false));
    commands.push_back(transfer("sd-send", sendFileToSd, sendSeveral, "PCFILE..."));
    commands.push_back(getCommand());
}

} // namespace tavrel
