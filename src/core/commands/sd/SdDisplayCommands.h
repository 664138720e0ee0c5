#pragma once

#include "commands/CommandResult.h"
#include "commands/sd/SdFileCommands.h"

#include <string>

namespace tavrel {

// What the filename-and-origin dialog gathers for Show Bitmap. X and Y stay
// texts; they are read as decimal numbers when the command runs.
struct ShowBitmapParams {
    std::string filename;
    std::string x = "0";
    std::string y = "0";
};

// Show Bitmap (1041): 126, 83, 66 ('~', 'S', 'B'), X and Y as sixteen-bit
// arguments, name, 0; wrapped log "Show Windows Bitmap from SD card: "; reply.
// No range check on X and Y; a name over 12 characters is refused.
CommandResult showBitmap(const ShowBitmapParams& params, CommandContext& ctx);

// Run Program from SD (1044): 126, 83, 88 ('~', 'S', 'X'), name, 0; wrapped
// log "Run binary program from SD card: "; reply.
CommandResult runProgram(const SdFileParams& params, CommandContext& ctx);

// Print Screen (1046), once the operator agreed to the long wait: 126, 83, 80
// ('~', 'S', 'P'), name, 0; wrapped log "Print screen to Windows Bmp on SD: ";
// the ordinary reply, which does not wait for the module to finish.
CommandResult printScreen(const SdFileParams& params, CommandContext& ctx);

// The question the window asks first (Yes/No).
constexpr const char* kPrintScreenQuestion =
    "Saving screen to SD takes ~35 seconds to complete.  Proceed?";

} // namespace tavrel
