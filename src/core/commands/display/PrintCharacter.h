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

// The byte for the character field: its first character's code AND 127, 0
// when empty. A line break counts as 13, 10, so it sends 13.
std::uint8_t characterByte(const std::string& utf8);

// The checks before anything is sent: the position through the bounds rule,
// then a first character that would go out as 0 (an empty field is allowed
// and sends 0). A failed check is reported here; false returned.
bool checkPrintCharacter(const CharacterParams& params, Operator& op);

// Print Character: checkPrintCharacter (bounds also in column-row mode), then 126, 84, 67 ('~',
// 'T', 'C'), flags, x, y, the character byte; log "Text Character: " with the compact byte list;
// ReadReply.
CommandResult printCharacter(const CharacterParams& params, CommandContext& ctx);

} // namespace tavrel
