/*
 * Finds the card folders on POSIX systems from environment variables. The lasting card's path is
 * only worked out here, while the temporary folder is really created, after leftovers of earlier
 * runs are cleared away.
 */
#include "CardFolder.h"

#include "files/LeftoverFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace tavrel::emulator {

const char* const CardFolder::kNoUserFolderHint = "set XDG_DATA_HOME or HOME, or give --sd DIR";

std::string CardFolder::userCardFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; an unset, empty or relative value falls through to HOME, and
    // if that fails too the result is empty.
    if (data && data[0] == '/')
        return std::string(data) + "/tavrel/card";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/tavrel/card";
    return {};
}

bool CardFolder::makeTemporaryFolder(std::string& path, std::string& error)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string root = tmp && *tmp ? tmp : "/tmp";
    removeLeftoverFolders(root, "tavrel-sd-"); // of emulators killed before they could
    std::string pattern = root + "/tavrel-sd-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = "cannot create a temporary SD folder: " + std::string(std::strerror(errno));
        return false;
    }
    path = name.data();
    holdFolder(path); // not a leftover while this emulator runs, even when empty
    return true;
}

} // namespace tavrel::emulator
