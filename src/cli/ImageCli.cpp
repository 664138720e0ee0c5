/*
 * Turns the words of the three picture commands into a decoded, fitted picture and passes it to
 * the code that shows it or writes it to a file. addImageCommands registers one handler for each
 * command; a handler fills a PictureArgs through parseArgs, gets the image from fittedPicture and
 * then hands it on. Whichever of these steps finds a mistake reports it itself, so the handlers
 * only answer Outcome::Refused and add no message. The words are parsed to the end before the
 * picture file is loaded.
 */
#include "CliCommand.h"
#include "PictureFile.h"

#include "commands/image/DisplayImage.h"
#include "commands/image/SavePicture.h"
#include "image/Bmp.h"
#include "image/Fitting.h"
#include "protocol/Numbers.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace tavrel {

namespace {

// What the picture dialog would have been given: the file, where, how fitted, at what depth.
struct PictureArgs {
    std::string file;
    std::string out;
    // Kept as the words typed: parseArgs does not check them, and runDisplayImage turns them into
    // numbers with textToLong.
    std::string x = "0";
    std::string y = "0";
    ResizeOption fit = ResizeOption::NoResize;
    int width = kMaxFitWidth;
    int height = kMaxFitHeight;
    int depth = 16;
};

bool refuse(CliEnv& env, const std::string& text)
{
    argumentError(env, text);
    return false;
}

// The size fields' checks, in the dialog's words.
bool checkSize(CliEnv& env, const std::string& text, int hi, int& value)
{
    const std::optional<int> v = wholeInteger(text);
    if (!v) {
        argumentError(env, "--fit: Enter an integer.");
        return false;
    }
    if (*v < 1 || *v > hi) {
        argumentError(env, "--fit: Enter an integer between 1 and " + std::to_string(hi) + ".");
        return false;
    }
    // Written only once both checks have passed, so a refused size leaves the old value in place.
    value = *v;
    return true;
}

bool parseFit(CliEnv& env, const std::string& text, PictureArgs& a)
{
    if (text == "none") {
        a.fit = ResizeOption::NoResize;
        return true;
    }
    if (text == "max") {
        a.fit = ResizeOption::Maximize;
        return true;
    }
    // The first x splits the text: 320x240 has it at index 3, giving 320 and 240. Any further x
    // stays in the height part for checkSize to judge.
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos) {
        argumentError(env, "--fit takes none, max or WIDTHxHEIGHT, not " + text);
        return false;
    }
    a.fit = ResizeOption::ResizeTo;
    // The && stops at a bad width, so a text wrong in both parts gets one message.
    return checkSize(env, text.substr(0, cross), kMaxFitWidth, a.width) &&
           checkSize(env, text.substr(cross + 1), kMaxFitHeight, a.height);
}

// FILE [OUT] [--at X Y] [--fit none|max|WxH] [--depth 16|24]; "--" ends the options.
bool parseArgs(CliEnv& env, const std::vector<std::string>& args, bool withOut, bool withAt,
               PictureArgs& a)
{
    std::vector<std::string> positional;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Words still to come after this one; each option compares it with the values it takes
        // before moving i on, which keeps args[++i] inside the vector.
        const std::size_t left = args.size() - i - 1;
        if (!options) {
            positional.push_back(word);
        } else if (endsOptions(word)) {
            options = false;
        } else if (withAt && word == "--at") {
            if (left < 2)
                return refuse(env, "--at needs X and Y");
            a.x = args[++i];
            a.y = args[++i];
        } else if (word == "--fit") {
            if (left < 1)
                return refuse(env, "--fit needs none, max or WIDTHxHEIGHT");
            if (!parseFit(env, args[++i], a))
                return false;
        } else if (word == "--depth") {
            // The count is tested first because args[i + 1] does not exist when --depth is the
            // last word.
            if (left < 1 || (args[i + 1] != "16" && args[i + 1] != "24"))
                return refuse(env, "--depth takes 16 or 24");
            a.depth = args[++i] == "24" ? 24 : 16;
        } else if (isFlagWord(word)) {
            return refuse(env, unknownOptionText(word, env.command));
        } else {
            positional.push_back(word);
        }
    }
    // The count must match exactly, so a surplus word is refused just like a missing one.
    const std::size_t wanted = withOut ? 2 : 1;
    if (positional.size() != wanted)
        return refuse(env, withOut ? "needs FILE and OUT" : "needs FILE");
    a.file = positional[0];
    if (withOut)
        a.out = positional[1];
    return true;
}

// The picture decoded and fitted as the dialog would show it, or the
// dialog's message and nullopt.
std::optional<RgbImage> fittedPicture(CliEnv& env, const PictureArgs& a)
{
    const PictureLoad picture = loadPictureFile(a.file);
    // A picture that loads but is empty is refused the same way, so fitImage gets only a non-empty
    // image.
    if (!picture.image || picture.image->empty()) {
        env.op.message(picture.refusal);
        return std::nullopt;
    }
    return fitImage(*picture.image, a.fit, a.width, a.height);
}

CommandResult runDisplayImage(const std::vector<std::string>& args, CliEnv& env)
{
    PictureArgs a;
    if (!parseArgs(env, args, false, true, a))
        return Outcome::Refused;
    std::optional<RgbImage> fitted = fittedPicture(env, a);
    if (!fitted)
        return Outcome::Refused;
    DisplayImageParams params;
    params.x = textToLong(a.x);
    params.y = textToLong(a.y);
    params.image = std::move(*fitted);
    params.bitDepth = a.depth;
    return displayImage(params, env.ctx);
}

// Save BMP and Save Data: the picture fitted as the dialog would show it, written to OUT.
CommandResult runSave(const std::vector<std::string>& args, CliEnv& env,
                      Outcome (*save)(const SavePictureParams&, Operator&))
{
    PictureArgs a;
    if (!parseArgs(env, args, true, false, a))
        return Outcome::Refused;
    std::optional<RgbImage> fitted = fittedPicture(env, a);
    if (!fitted)
        return Outcome::Refused;
    return save({a.out, std::move(*fitted), a.depth}, env.op);
}

CommandResult runSaveBmp(const std::vector<std::string>& args, CliEnv& env)
{
    return runSave(args, env, saveBmp);
}

CommandResult runSaveData(const std::vector<std::string>& args, CliEnv& env)
{
    return runSave(args, env, saveImageData);
}

} // namespace

void addImageCommands(std::vector<CliCommand>& commands)
{
    // Shared by the three usage texts; it has to be kept in step with parseFit and parseArgs by
    // hand.
    const std::string fitDepth = "[--fit none|max|WxH] [--depth 16|24]";
    commands.push_back(
        {"display-image", "FILE [--at X Y] " + fitDepth, true, runDisplayImage, true});
    commands.push_back({"save-bmp", "FILE OUT " + fitDepth, false, runSaveBmp, true});
    commands.push_back({"save-data", "FILE OUT " + fitDepth, false, runSaveData, true});
}

} // namespace tavrel
