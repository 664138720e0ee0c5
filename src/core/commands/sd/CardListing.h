#pragma once

#include "commands/CommandResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// The listing's text as files: one line a file, the name then the size in
// bytes, separated by blanks or tabs; blank lines are skipped. Nullopt when
// any other line is there (a module that lists in another form): the caller
// shows the text as it came instead.
std::optional<std::vector<CardFile>> parseListing(const std::string& text);

// The card's files as View Directory reads them, without the viewer: the
// status window gets the same log line.
struct CardListing {
    Outcome outcome = Outcome::Failed; // Done when the listing ended with its 0
    std::string text;                  // as it came, "\r\n" between lines
    std::optional<std::vector<CardFile>> files;
    Answer answer; // ack for a listing that ended with its 0
};
CardListing listCard(CommandContext& ctx);

// Why a card file named in a listing cannot be fetched into a PC folder
// under its own name (a folder in it, which would write outside the folder,
// or a name the transfer rule refuses); empty when it can.
std::string fetchRefusal(const std::string& cardName);

// The file of that name, whatever its case, or nullptr.
const CardFile* findCardFile(const std::vector<CardFile>& files, const std::string& name);

} // namespace tavrel
