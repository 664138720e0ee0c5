#include "ParentWatch.h"

#include <unistd.h>

namespace tavrel::emulator {

bool parentGone(long parentPid)
{
    // An orphan is adopted by another process: its parent id changes.
    return static_cast<long>(::getppid()) != parentPid;
}

} // namespace tavrel::emulator
