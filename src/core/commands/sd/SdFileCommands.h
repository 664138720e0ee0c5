#pragma once

#include "commands/CommandResult.h"

#include <cstdint>
#include <string>

namespace tavrel {

// A card file named in a filename dialog.
struct SdFileParams {
    std::string filename;
};

// The text typed for Write to File.
struct WriteSdParams {
    std::string data;
};

// The most bytes one Write to File or Read from File moves.
constexpr int kSdDataMax = 255;

// Open File to Write (1047): 126, 83, 87 ('~', 'S', 'W'), name, 0; wrapped log
// "Open file for writing: "; reply. A name over 12 characters is refused.
CommandResult openFileToWrite(const SdFileParams& params, CommandContext& ctx);

// Open File to Read (1048): 126, 83, 82 ('~', 'S', 'R'), name, 0; wrapped log
// "Open file for reading: "; reply. A name over 12 characters is refused.
CommandResult openFileToRead(const SdFileParams& params, CommandContext& ctx);

// Write to File (1049): 126, 83, 119 ('~', 'S', 'w'), the count n, then the n
// text bytes; wrapped log "Write data to SD card: "; reply. More than 255
// characters are refused with "Number of bytes must be less than 255"; so is
// a character that would go out as 0.
CommandResult writeToFile(const WriteSdParams& params, CommandContext& ctx);

// Close File (1051): 126, 83, 67 ('~', 'S', 'C'); wrapped log
// "Close open file on SD card: "; reply.
CommandResult closeFile(CommandContext& ctx);

// Erase File (1052): 126, 83, 69 ('~', 'S', 'E'), name, 0; wrapped log
// "Erase file: "; reply. The name's length is left to the dialog's limit; a
// character that would go out as 0 is refused.
CommandResult eraseFile(const SdFileParams& params, CommandContext& ctx);

} // namespace tavrel
