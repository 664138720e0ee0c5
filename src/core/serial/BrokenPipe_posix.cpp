/*
 * Ignores SIGPIPE for the whole process, so such writes return EPIPE.
 */
#include "serial/BrokenPipe.h"

#include <csignal>

namespace tavrel {

void ignoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace tavrel
