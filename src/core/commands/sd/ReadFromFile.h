#pragma once

#include "commands/CommandResult.h"

#include <cstdint>

namespace tavrel {

// The count typed for Read from File.
struct ReadSdParams {
    std::int32_t bytes = 0;
};

// Read from File (1050): sends 126, 83, 114 ('~', 'S', 'r'), count; reads the
// module's count byte c, waits 100 ms, reads the c data bytes in one read,
// logs them (not the request) as "Read data from SD card: " with the wrapped
// list and ": N bytes read", shows them in the viewer up to the first 0, and
// only when the viewer is closed reads the status byte. A count outside 0 to
// 255 is refused with "Number of bytes must be less than 255". When fewer
// bytes arrive than the module announced, the log and the viewer hold those
// that came and the log counts them.
CommandResult readFromFile(const ReadSdParams& params, CommandContext& ctx);

} // namespace tavrel
