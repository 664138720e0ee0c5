#pragma once

#include "commands/CommandResult.h"

#include <cstdint>
#include <string>

namespace tavrel {

// The PC file of a whole-file transfer (UTF-8 path); the card file has its name.
struct TransferParams {
    std::string pcFile;
};

// Send File to SD (1056): the request 126, 83, 83 ('~', 'S', 'S'), name, 0 and
// the length (4 bytes, low byte first), acknowledged by 6; then blocks of a
// count byte and up to 200 data bytes, each acknowledged by 6; then the end
// marker 0 and the reply reader. The progress bar follows the blocks.
// Ends with "File transmit complete." only when the final status is 6,
// otherwise with "File transmit failed.".
CommandResult sendFileToSd(const TransferParams& params, CommandContext& ctx);

// Get File from SD (1055): the request 126, 83, 70 ('~', 'S', 'F'), name, 0;
// the module answers 6 and the length (4 bytes), then the data in blocks of
// min(remaining, 200), each acknowledged by the PC with 6, then a final 6.
// The data goes to a temporary file beside the chosen one, which takes its
// place only after that final 6: an abort leaves the chosen file as it was.
CommandResult getFileFromSd(const TransferParams& params, CommandContext& ctx);

// The data bytes a block holds at most.
constexpr int kBlockMax = 200;

// The progress bar's position for `done` of `total` bytes, truncated; 100 when
// there is nothing to move, so an empty file never divides by zero.
constexpr int transferProgress(std::uint64_t done, std::uint64_t total)
{
    return total == 0 ? 100 : static_cast<int>(done * 100 / total);
}

} // namespace tavrel
