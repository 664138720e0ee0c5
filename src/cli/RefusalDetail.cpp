#include "RefusalDetail.h"

#include "CliCommand.h"
#include "files/LocalFile.h"
#include "files/ReplacingFile.h"
#include "image/PictureLimits.h"
#include "protocol/Bounds.h"
#include "protocol/Numbers.h"
#include "protocol/Text.h"

#include <algorithm>
#include <filesystem>

namespace tavrel {

namespace {

bool showed(const CommandRecord& record, const std::string& text)
{
    return std::find(record.messages.begin(), record.messages.end(), text) != record.messages.end();
}

std::string screenRange()
{
    return "X is 0 to " + std::to_string(kScreenWidth - 1) + ", Y 0 to " +
           std::to_string(kScreenHeight - 1);
}

std::optional<std::string> pointDetail(const std::string& command,
                                       const std::vector<std::string>& args)
{
    std::vector<std::string> words;
    const auto at = std::find(args.begin(), args.end(), "--at");
    if (at != args.end() && args.end() - at >= 3) {
        words.assign(at + 1, at + 3);
    } else {
        for (const std::string& w : args)
            if (!isFlagWord(w) && !endsOptions(w))
                words.push_back(w);
        if (command == "sd-show-bitmap" && !words.empty())
            words.erase(words.begin()); // NAME X Y
    }
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
        const std::int32_t x = textToLong(words[i]);
        const std::int32_t y = textToLong(words[i + 1]);
        if (IsOutOfBounds(x, y))
            return "the point X " + std::to_string(x) + ", Y " + std::to_string(y) +
                   " is off the screen: " + screenRange();
        if (command == "draw-circle")
            break; // X Y RADIUS: the circle reaches past the edge
    }
    return "every point drawn must be on the screen: " + screenRange();
}

// The PC files a transfer names (sd-send's, sd-get's, or DIR/NAME for
// sd-get --to) in order; the first one that cannot be used and why.
std::string refusedFile(const std::vector<std::string>& args, bool forWriting)
{
    std::vector<std::string> files;
    if (args.size() >= 3 && args[0] == "--to")
        for (std::size_t i = 2; i < args.size(); ++i)
            files.push_back(args[1] + "/" + args[i]);
    else
        for (const std::string& a : args)
            if (a != "--")
                files.push_back(a);
    for (const std::string& file : files) {
        const std::filesystem::path path = localPath(file);
        if (const std::string reason = forWriting ? replaceRefusal(path) : readRefusal(path);
            !reason.empty())
            return file + ": " + reason;
    }
    return files.empty() ? std::string("no file given") : files.front() + ": it cannot be opened";
}

// The picture file among display-image's and save-bmp's words: the first
// that is no option nor an option's value.
std::string pictureFile(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (w == "--")
            return i + 1 < args.size() ? args[i + 1] : std::string();
        if (w == "--at")
            i += 2;
        else if (w == "--fit" || w == "--depth")
            i += 1;
        else if (w.size() < 2 || w[0] != '-')
            return w;
    }
    return {};
}

} // namespace

std::optional<std::string> refusalDetail(const std::string& command,
                                         const std::vector<std::string>& args,
                                         const CommandRecord& record)
{
    if (showed(record, "Pixel out of bounds!"))
        return pointDetail(command, args);
    if (showed(record, "Number of bytes must be less than 255") && !args.empty()) {
        if (command == "sd-read")
            return "COUNT is " + args[0] + ": it must be 0 to 255";
        return "the text is " + std::to_string(textToBytes(args[0]).size()) +
               " bytes: it must be at most 255";
    }
    if (showed(record, kInvalidPictureMessage)) {
        const std::string file = pictureFile(args);
        const std::string reason = readRefusal(localPath(file));
        return file + ": " + (reason.empty() ? "it is not a picture that can be read" : reason);
    }
    if (showed(record, "File could not be opened.") && !args.empty())
        return refusedFile(args, false);
    if (showed(record, "File could not be opened for writing.") && !args.empty())
        return refusedFile(args, true);
    return std::nullopt;
}

} // namespace tavrel
