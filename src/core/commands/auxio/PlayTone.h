#pragma once

#include "commands/CommandResult.h"

#include <string>

namespace tavrel {

// The three texts of the Play Tone dialog, as typed; nothing is range-checked.
struct ToneParams {
    std::string frequency = "440"; // Hz, meant 40 to 40000
    std::string duration = "500";  // ms, 1000 = 1 second
    std::string attenuation = "3"; // 0 loud to 8 soft
};

// Play Tone (button 1057): 126, 65, 84 ('~', 'A', 'T'), the frequency and the
// duration as sixteen-bit arguments, the attenuation AND 255; discards unread
// input first, logs "PlayTone: " with the compact byte list, then ReadReply.
CommandResult playTone(const ToneParams& params, CommandContext& ctx);

Bytes playTonePacket(const ToneParams& params);

} // namespace tavrel
