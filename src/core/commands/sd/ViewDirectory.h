#pragma once

#include "commands/CommandResult.h"

#include <cstddef>
#include <string>

namespace tavrel {

// The most listing bytes View Directory collects: a module that keeps sending
// cannot grow the text without bound.
constexpr std::size_t kListingMax = 64 * 1024;

// View Directory (1040): discards unread input, sends 126, 83, 68 ('~', 'S',
// 'D'), logs "Get SD File Directory: 126,83,68 : N bytes written", waits
// 100 ms, then reads the listing a byte at a time up to its 0 (or the first
// empty read, or kListingMax bytes) and shows it in the viewer. No status
// byte follows the listing. Done only when the listing ended with its 0. A
// stop while the listing comes ends it with the count received, no viewer.
// The result holds the listing's text and, when it has that form, its files.
CommandResult viewDirectory(CommandContext& ctx);

// The same up to the viewer: the listing's text into `text`. Stopped (the
// status already says so) when the operator stopped it. The answer is ack
// for a listing that ended with its 0, short for one that stopped coming.
CommandResult readDirectory(CommandContext& ctx, std::string& text);

} // namespace tavrel
