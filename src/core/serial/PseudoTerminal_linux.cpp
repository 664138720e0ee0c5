#include "serial/PseudoTerminal.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tavrel {

namespace {

// The device numbers Linux gives the terminal side of its pseudo-terminals:
// 136 to 143 for /dev/pts/N, 3 for the old /dev/ttyXY.
constexpr unsigned kPtsFirstMajor = 136;
constexpr unsigned kPtsLastMajor = 143;
constexpr unsigned kLegacyPtyMajor = 3;

} // namespace

bool isPseudoTerminal(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned m = major(st.st_rdev);
    return (m >= kPtsFirstMajor && m <= kPtsLastMajor) || m == kLegacyPtyMajor;
}

} // namespace tavrel
