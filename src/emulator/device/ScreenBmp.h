#pragma once

#include "Framebuffer.h"

#include <cstdint>
#include <vector>

namespace tavrel::module {

// The screen as a 24-bit Windows bitmap file (bottom row first), written
// straight from the framebuffer into one buffer: what Print Screen saves.
std::vector<std::uint8_t> screenBmp(const Framebuffer& screen);
// The same into `out`, whose memory is kept from one screen to the next.
void screenBmp(const Framebuffer& screen, std::vector<std::uint8_t>& out);

} // namespace tavrel::module
