/*
 * Finds the program's folder from the link the kernel keeps at /proc/self/exe.
 */
#include "emulatorlink/ExecutableFolder.h"

#ifdef __linux__

#include <climits>
#include <unistd.h>

namespace tavrel {

std::string ownExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so n must bound the string.
    const std::string exe(path, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

} // namespace tavrel

#endif
