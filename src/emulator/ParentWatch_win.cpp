#include "ParentWatch.h"

#include <windows.h>

namespace tavrel::emulator {

bool parentGone(long parentPid)
{
    // The handle is taken at the first look and kept, so a later process that
    // is given the same id is never mistaken for the parent.
    static const HANDLE parent = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(parentPid));
    return !parent || ::WaitForSingleObject(parent, 0) != WAIT_TIMEOUT;
}

} // namespace tavrel::emulator
