#include "control/SecondStart.h"

namespace tavrel::emulator {

void letAnotherComeForward()
{
    // Window managers here let a window that asks come to the front.
}

} // namespace tavrel::emulator
