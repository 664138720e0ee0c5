#pragma once

#include "commands/display/Drawing.h"
#include "commands/display/TextOptions.h"

#include <cstddef>
#include <string>

namespace tavrel {

// The packet is held in 300 bytes: 8 for the head, flags and position, one for
// the closing 0, so a text may have at most 291 characters.
constexpr std::size_t kMaxPrintText = 291;

struct PrintTextParams {
    Point at{};
    std::string text = "Enter Text Here."; // UTF-8; every line break goes out as 13, 10
    TextOptions options{};
};

// The checks before anything is sent: the position through the bounds rule,
// then the length of the text (a line break counts two), then a character that
// would go out as 0. A failed check is reported here; false returned.
bool checkPrintText(const PrintTextParams& params, Operator& op);

// Print Text String: checkPrintText, then 126, 84, 83 ('~', 'T', 'S'), flags,
// x, y, one byte per character (code AND 127), 0; log "Text Character: " with
// the compact byte list; ReadReply.
CommandResult printTextString(const PrintTextParams& params, CommandContext& ctx);

} // namespace tavrel
