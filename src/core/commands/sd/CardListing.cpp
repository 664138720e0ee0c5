/*
 * Turns the text that readDirectory collects into name and size entries and looks names up among
 * them. Parsing is all or nothing: one line of another form discards the whole list, so callers
 * never mistake part of a listing for the full card.
 */
#include "commands/sd/CardListing.h"

#include "commands/sd/ViewDirectory.h"
#include "commands/transfer/TransferName.h"
#include "files/LocalFile.h"

#include <algorithm>
#include <cctype>

namespace tavrel {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Works from the right end, because a name may itself hold blanks and digits. "MY FILE2.TXT  1234
// " loses its last blank, gives up the digit run 1234 as the size, and leaves "MY FILE2.TXT".
// "README2" is refused, as no blank precedes its digits.
std::optional<CardFile> parseLine(const std::string& line)
{
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1]))
        --end;
    std::size_t digits = end;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1])))
        --digits;
    // The size: 1 to 19 digits (always fits 64 bits), after at least one blank.
    if (digits == end || end - digits > 19 || digits == 0 || !isBlank(line[digits - 1]))
        return std::nullopt;
    std::size_t nameEnd = digits;
    while (nameEnd > 0 && isBlank(line[nameEnd - 1]))
        --nameEnd;
    std::size_t nameStart = 0;
    while (nameStart < nameEnd && isBlank(line[nameStart]))
        ++nameStart;
    if (nameStart == nameEnd)
        return std::nullopt;
    CardFile file{line.substr(nameStart, nameEnd - nameStart), 0};
    for (std::size_t i = digits; i < end; ++i)
        file.size = file.size * 10 + static_cast<std::uint64_t>(line[i] - '0');
    return file;
}

bool isBlankLine(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), isBlank);
}

} // namespace

std::optional<std::vector<CardFile>> parseListing(const std::string& text)
{
    std::vector<CardFile> files;
    std::size_t start = 0;
    // The <= lets the pass at the very end of the text run; it yields an empty line, which is
    // skipped, as is the one between "\r" and "\n". Empty text therefore gives an empty list, not
    // nullopt.
    while (start <= text.size()) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string::npos)
            stop = text.size();
        const std::string line = text.substr(start, stop - start);
        if (!isBlankLine(line)) {
            auto file = parseLine(line);
            if (!file)
                return std::nullopt;
            files.push_back(std::move(*file));
        }
        start = stop + 1;
    }
    return files;
}

CardListing listCard(CommandContext& ctx)
{
    CardListing listing;
    const CommandResult read = readDirectory(ctx, listing.text);
    listing.outcome = read.outcome;
    listing.answer = read.answer;
    // Only a complete listing is parsed: one broken off could lack names or end in a shortened
    // size.
    if (listing.outcome == Outcome::Done)
        listing.files = parseListing(listing.text);
    return listing;
}

std::string fetchRefusal(const std::string& cardName)
{
    if (cardName.empty() || cardName == "." || cardName == ".." || fileNameOf(cardName) != cardName)
        return "a card name has no folder";
    return transferNameRefusal(cardName);
}

const CardFile* findCardFile(const std::vector<CardFile>& files, const std::string& name)
{
    const auto same = [&name](const CardFile& file) {
        // Equal lengths are checked first, because std::equal takes its range from `name` alone
        // and would read past a shorter file name.
        return file.name.size() == name.size() &&
               std::equal(name.begin(), name.end(), file.name.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) ==
                          std::toupper(static_cast<unsigned char>(b));
               });
    };
    const auto it = std::find_if(files.begin(), files.end(), same);
    // Points into `files`, so it is valid only while that vector lives unchanged.
    return it == files.end() ? nullptr : &*it;
}

} // namespace tavrel
