/*
 * Finds the card folders on Windows: the lasting one under the user's local application data, the
 * temporary one under the system's temporary folder with a random name. Paths are wide for the
 * system calls and become UTF-8 on the way out.
 */
#include "CardFolder.h"

#include "files/WidePath.h"

#include <random>
#include <windows.h>
// After windows.h:
#include <shlobj.h>

namespace tavrel::emulator {

const char* const CardFolder::kNoUserFolderHint =
    "the user's local application data folder is unknown; give --sd DIR";

std::string CardFolder::userCardFolder()
{
    wchar_t* path = nullptr;
    std::string folder;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        folder = utf8FromWide(path) + "\\Tavrel\\card";
    ::CoTaskMemFree(path);
    return folder;
}

bool CardFolder::makeTemporaryFolder(std::string& path, std::string& error)
{
    wchar_t buf[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
    // A result above MAX_PATH is the size the call would have needed, not a length written to buf.
    if (n == 0 || n > MAX_PATH) {
        error = "cannot create a temporary SD folder: the temporary folder is unknown";
        return false;
    }
    const std::wstring root(buf, n); // ends in a backslash
    std::random_device random;
    DWORD err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[16];
        ::swprintf(name, 16, L"%08x", static_cast<unsigned>(random()));
        const std::wstring folder = root + L"tavrel-sd-" + name;
        if (::CreateDirectoryW(folder.c_str(), nullptr)) {
            path = utf8FromWide(folder);
            return true;
        }
        err = ::GetLastError();
        // Only a name already taken is worth another try; any other error would come back each
        // time.
        if (err != ERROR_ALREADY_EXISTS)
            break;
    }
    error = "cannot create a temporary SD folder: system error " + std::to_string(err);
    return false;
}

} // namespace tavrel::emulator
