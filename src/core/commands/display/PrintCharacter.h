#pragma once

#include "commands/display/Drawing.h"
#include "commands/display/TextOptions.h"

#include <string>

namespace tavrel {

struct CharacterParams {
    Point at{};
    std::string character = "R"; // UTF-8; only its first character is sent
    TextOptions options{};
};

// The byte for the character field: its first character's code AND 127, 0 when empty.
std::uint8_t characterByte(const std::string& utf8);

// Print Character: the position through the bounds rule (also in column-row
// mode), then 126, 84, 67 ('~', 'T', 'C'), flags, x, y, the character byte;
// log "Text Character: " with the compact byte list; ReadReply.
Outcome printCharacter(const CharacterParams& params, CommandContext& ctx);

} // namespace tavrel
