/*
 * Writes a small file beside its target and moves it into place, so the target keeps its old
 * content until the new text is complete. Reading returns at most the first `max` bytes. Paths
 * arrive as UTF-8 and are widened for the system calls.
 */
#include "lines/PrivateFile.h"

#include "files/WidePath.h"

#include <vector>
#include <windows.h>

namespace tavrel::emulator {

namespace {

std::string systemError(DWORD err)
{
    return "system error " + std::to_string(err);
}

} // namespace

bool writePrivateFile(const std::string& path, const std::string& text, std::string& error)
{
    const std::wstring target = wideFromUtf8(path);
    const std::wstring part = target + L".new";
    ::DeleteFileW(part.c_str());
    // Not shared while it is written; the folder's access list lets only this user in.
    HANDLE file = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // CREATE_NEW also ends here when the ".new" file could not be deleted or has come back.
        error = systemError(::GetLastError());
        return false;
    }
    DWORD written = 0;
    const bool wrote =
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    // Taken before CloseHandle, which may replace the thread's last error.
    DWORD err = wrote ? 0 : ::GetLastError();
    const bool closed = ::CloseHandle(file);
    if (wrote && closed &&
        ::MoveFileExW(part.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // The write went well, so the close or the move failed and its error is still the last one.
    if (err == 0)
        err = ::GetLastError();
    ::DeleteFileW(part.c_str());
    error = systemError(err);
    return false;
}

std::string readFileStart(const std::string& path, std::size_t max)
{
    // Sharing everything, deletion included, lets another process replace or remove the file while
    // it is being read.
    HANDLE file = ::CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::vector<char> buf(max);
    DWORD n = 0;
    const bool ok = ::ReadFile(file, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr);
    ::CloseHandle(file);
    // A missing file, an empty one and a failed read all come back as an empty string.
    return ok ? std::string(buf.data(), n) : std::string();
}

void removeFile(const std::string& path)
{
    ::DeleteFileW(wideFromUtf8(path).c_str());
}

} // namespace tavrel::emulator
