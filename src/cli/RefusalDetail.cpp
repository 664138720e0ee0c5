#include "RefusalDetail.h"

#include "CliCommand.h"
#include "files/LocalFile.h"
#include "image/PictureLimits.h"
#include "protocol/Bounds.h"
#include "protocol/Numbers.h"
#include "protocol/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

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

// Why a PC file cannot be read or written, in the system's words.
std::string fileReason(const std::string& name, bool forWriting)
{
    const std::filesystem::path path = localPath(name);
    std::error_code ec;
    if (!forWriting && !std::filesystem::exists(path, ec))
        return "there is no such file";
    if (std::filesystem::is_directory(path, ec))
        return "it is a folder";
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (forWriting && !std::filesystem::is_directory(folder, ec))
        return "its folder does not exist";
    if (forWriting && !std::filesystem::exists(path, ec))
        return "a file cannot be created in its folder"; // nothing is made to find out
    errno = 0;
    // Opened as it stands, never created nor cut: only to hear the system's reason.
    const std::fstream probe(path, forWriting ? std::ios::in | std::ios::out : std::ios::in);
    return errno != 0 ? std::strerror(errno) : "it cannot be opened";
}

// Why a picture file was not shown: it cannot be read, or it is not a picture.
std::string pictureReason(const std::string& name)
{
    std::error_code ec;
    const std::filesystem::path path = localPath(name);
    if (std::filesystem::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary))
        return "it is not a picture in a format this program reads, or it is damaged";
    return fileReason(name, false);
}

// The picture file among a picture command's words: the first that is neither
// an option nor an option's value (--at X Y, --fit V, --depth D).
std::optional<std::string> pictureFile(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--at")
            i += 2;
        else if (args[i] == "--fit" || args[i] == "--depth")
            i += 1;
        else if (!isFlagWord(args[i]))
            return args[i];
    }
    return std::nullopt;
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
    if (showed(record, "File could not be opened.") && !args.empty())
        return args[0] + ": " + fileReason(args[0], false);
    if (showed(record, "File could not be opened for writing.") && !args.empty())
        return args[0] + ": " + fileReason(args[0], true);
    if (showed(record, kInvalidPictureMessage))
        if (const std::optional<std::string> file = pictureFile(args))
            return *file + ": " + pictureReason(*file);
    return std::nullopt;
}

} // namespace tavrel
