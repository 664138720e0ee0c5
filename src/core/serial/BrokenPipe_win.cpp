#include "serial/BrokenPipe.h"

namespace tavrel {

void ignoreBrokenPipes()
{
    // Windows raises no signal for a write to a closed socket: the write fails.
}

} // namespace tavrel
