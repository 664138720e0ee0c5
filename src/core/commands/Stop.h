#pragma once

#include "commands/Command.h"

#include <cstdint>
#include <string>

namespace tavrel {

// How often a command that reads a text a byte at a time asks whether the
// operator stopped it.
constexpr int kStopCheckBytes = 64;

// A count with a comma between each group of three digits: 153,612.
std::string withThousands(std::uint64_t n);

// "Stopped by the operator after 48,000 of 153,612 bytes."
std::string stoppedText(std::uint64_t done, std::uint64_t total);
// "Stopped by the operator after 1,200 bytes.", when no total is known.
std::string stoppedText(std::uint64_t done);

// "Sending picture... 48,000 of 153,612 bytes": `what` and how far it got.
std::string activityText(const std::string& what, std::uint64_t done, std::uint64_t total);

// Leaves the line ready for the next command after a stop: what was written
// goes out, then whatever the module still sends is read and dropped until it
// has been silent for a whole read time-out of 6 bytes (1100 ms, longer than
// the module waits before it gives up a conversation whose bytes stopped),
// at most kSettleLimitMs in all; then unread input is discarded.
void settleLine(CommandContext& ctx);
constexpr int kSettleReadBytes = 6;
constexpr std::int64_t kSettleLimitMs = 10000;

// Ends a stopped command: the status says how far it got (replacing the
// text), the progress bar goes, the line is settled. Returns Outcome::Stopped.
Outcome endStopped(CommandContext& ctx, const std::string& text);

} // namespace tavrel
