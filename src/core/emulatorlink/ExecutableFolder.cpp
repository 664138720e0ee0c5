/*
 * Keeps a process-wide helper folder that overrides the program's own until it is set empty again.
 */
#include "emulatorlink/ExecutableFolder.h"

#include <mutex>

namespace tavrel {

namespace {

std::mutex g_helperMutex;
std::string g_helperFolder; // empty: the program's own

} // namespace

std::string helperFolder()
{
    {
        // The block drops the lock before the platform lookup, which needs none.
        const std::lock_guard<std::mutex> lock(g_helperMutex);
        if (!g_helperFolder.empty())
            return g_helperFolder;
    }
    return ownExecutableFolder();
}

void setHelperFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(g_helperMutex);
    g_helperFolder = folder;
}

} // namespace tavrel
