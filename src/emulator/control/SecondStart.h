#pragma once

#include "EmulatorOptions.h"

#include <optional>
#include <string>

namespace tavrel::emulator {

// A windowed start on the local link another emulator serves already (the
// Start menu's entry pressed again): that emulator's window is brought
// forward through its control desk and this start ends with 0; one running
// without a window is said, with how it ends, and this start ends with 1.
// Nothing when no emulator answers there: the start goes on and says what it
// finds.
std::optional<int> handToRunningEmulator(const EmulatorOptions& options, const std::string& title);

// Lets another program's window take the foreground from this one, which the
// user started and which may therefore give it.
void letAnotherComeForward();

// What a start is told when the emulator on its link runs without a window.
std::string headlessEmulatorText(const std::string& link);

} // namespace tavrel::emulator
