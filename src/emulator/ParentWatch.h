#pragma once

namespace tavrel::emulator {

// Whether the process that started the emulator (given by its id) has ended
// or let it go, so the emulator should end too. One file per platform.
bool parentGone(long parentPid);

} // namespace tavrel::emulator
