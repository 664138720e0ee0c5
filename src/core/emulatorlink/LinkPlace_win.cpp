/*
 * Finds or makes the folder that holds the emulator's link on Windows, and guards the start of the
 * lasting emulator with a lock on one byte of a file. The lasting place is a fixed folder in the
 * user's local application data, a fresh one a randomly named folder in the temporary folder; both
 * are created through the same helper, which sets the access list. Paths are handled as wide text
 * towards the system and kept as UTF-8 in LinkPlace. The folder must exist before
 * StartLock::take() opens its file there.
 */
#include "emulatorlink/LinkPlace.h"

#include "files/WidePath.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <windows.h>
// After windows.h:
#include <sddl.h>
#include <shlobj.h>

namespace tavrel {

namespace {

constexpr const char* kLinkName = "emulator";

std::string systemError(const std::string& what, DWORD err)
{
    return what + ": system error " + std::to_string(err);
}

// This user's security identifier as text ("S-1-5-21-..."), empty when unknown.
std::wstring userSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    // The first call passes no buffer and only asks for the size; the second fills a buffer of
    // that size.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buf(size);
    std::wstring text;
    wchar_t* sid = nullptr;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buf.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buf.data())->User.Sid, &sid)) {
        text = sid;
        ::LocalFree(sid);
    }
    ::CloseHandle(token);
    return text;
}

// Makes `folder` with an access list that lets only this user in (nothing
// inherited from the folder above). False with the system's error in `err`;
// ERROR_ALREADY_EXISTS when it is there.
bool makePrivateFolder(const std::wstring& folder, DWORD& err)
{
    const std::wstring sid = userSid();
    PSECURITY_DESCRIPTOR sd = nullptr;
    // "P" shuts out inherited entries, and the single "A" entry gives this user full access
    // ("FA"), which "OICI" passes on to files and folders made inside.
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + sid + L")";
    if (sid.empty() || !::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                           sddl.c_str(), SDDL_REVISION_1, &sd, nullptr)) {
        err = ::GetLastError();
        return false;
    }
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    const BOOL made = ::CreateDirectoryW(folder.c_str(), &sa);
    // The error is picked up before LocalFree, which could change the thread's last error.
    err = made ? 0 : ::GetLastError();
    ::LocalFree(sd);
    return made;
}

// The user's local application data folder (not roaming), empty when unknown.
std::wstring localAppData()
{
    wchar_t* path = nullptr;
    std::wstring folder;
    // The shell allocates the path, and it must be freed whether or not the call succeeded;
    // CoTaskMemFree accepts null.
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

std::wstring temporaryRoot()
{
    wchar_t buf[MAX_PATH + 1];
    // On success the result is the length without the null; a value above MAX_PATH means the
    // buffer was too small and is treated like failure. Trailing separators then go, so "C:\Temp\"
    // becomes "C:\Temp" and callers can add their own.
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
    std::wstring root = n > 0 && n <= MAX_PATH ? std::wstring(buf, n) : std::wstring();
    while (!root.empty() && (root.back() == L'\\' || root.back() == L'/'))
        root.pop_back();
    return root;
}

// Undoes the narrowing done in take(). A long has 32 bits here, which is enough because Windows
// handles carry only 32 significant bits; going through intptr_t extends the sign to pointer
// width.
HANDLE handleOf(long value)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value));
}

} // namespace

std::optional<LinkPlace> LinkPlace::forUser(std::string& error)
{
    const std::wstring root = localAppData();
    if (root.empty()) {
        error = "The user's local application data folder is unknown.";
        return std::nullopt;
    }
    const std::wstring folder = root + L"\\Tavrel";
    DWORD err = 0;
    // An existing folder is the normal case after the first run, so only other errors end here.
    if (!makePrivateFolder(folder, err) && err != ERROR_ALREADY_EXISTS) {
        error = systemError("Cannot make " + utf8FromWide(folder), err);
        return std::nullopt;
    }
    // One that exists must be a plain folder, not a link to somewhere else.
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        error = utf8FromWide(folder) + " is not a folder of this user; remove it and try again.";
        return std::nullopt;
    }
    LinkPlace place;
    place.folder = utf8FromWide(folder);
    place.address = place.folder + "\\" + kLinkName;
    return place;
}

std::optional<LinkPlace> LinkPlace::fresh(std::string& error)
{
    const std::wstring root = temporaryRoot();
    std::random_device random;
    // Preset so that an unknown temporary folder, which skips the loop, still reports a cause.
    DWORD err = ERROR_PATH_NOT_FOUND;
    // Only a name that is already taken is worth another random number; any other error would most
    // likely repeat, so it ends the loop.
    for (int attempt = 0; !root.empty() && attempt < 100; ++attempt) {
        wchar_t name[16];
        ::swprintf(name, 16, L"%08x", static_cast<unsigned>(random()));
        const std::wstring folder = root + L"\\tavrel-new-" + name;
        if (makePrivateFolder(folder, err)) {
            LinkPlace place;
            place.folder = utf8FromWide(folder);
            place.address = place.folder + "\\" + kLinkName;
            return place;
        }
        if (err != ERROR_ALREADY_EXISTS)
            break;
    }
    error = systemError("Cannot make a folder for the emulator", err);
    return std::nullopt;
}

void LinkPlace::remove() const
{
    // With an error code remove_all reports failure there instead of throwing, and the result is
    // ignored. An empty folder name, as in a default LinkPlace, removes nothing.
    std::error_code ec;
    if (!folder.empty())
        std::filesystem::remove_all(std::filesystem::path(wideFromUtf8(folder)), ec);
}

std::unique_ptr<StartLock> StartLock::take(const std::string& folder, int timeoutMs)
{
    const std::wstring path = wideFromUtf8(folder + "\\start.lock");
    // Sharing lets a second client open the file while the first holds it, so clients contend for
    // the lock and not for the opening.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    for (int waited = 0;; waited += 10) {
        // A zeroed OVERLAPPED puts the lock at offset 0. Every client must lock this same byte to
        // shut the others out; it may lie past the end, so the file can stay empty.
        OVERLAPPED at{};
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return std::unique_ptr<StartLock>(
                new StartLock(static_cast<long>(reinterpret_cast<std::intptr_t>(file))));
        // A lock violation means that another client holds the byte, which is worth waiting for;
        // other errors give up at once.
        if (::GetLastError() != ERROR_LOCK_VIOLATION || waited >= timeoutMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::CloseHandle(file);
    return nullptr;
}

StartLock::~StartLock()
{
    ::CloseHandle(handleOf(m_handle)); // releases the lock
}

} // namespace tavrel
