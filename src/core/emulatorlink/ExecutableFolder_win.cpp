/*
 * Finds the program's folder by asking Windows for the executable's path, in a buffer that grows
 * until it fits.
 */
#include "emulatorlink/ExecutableFolder.h"

#include "files/WidePath.h"

#include <windows.h>

namespace tavrel {

std::string ownExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A truncated path returns the full buffer size, so only a smaller n is a whole one.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        // Doubling from 260 ends with a try at 33280.
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2); // truncated: try a larger buffer
    }
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    return utf8FromWide(path.substr(0, slash));
}

} // namespace tavrel
