#include "control/SecondStart.h"

#include <windows.h>

namespace tavrel::emulator {

void letAnotherComeForward()
{
    // Only the program the user just started may take the foreground; it
    // hands that on to the running emulator, which brings its window up.
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace tavrel::emulator
