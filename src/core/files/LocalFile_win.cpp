#include "files/LocalFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace tavrel {

namespace {

int errnoFor(DWORD err)
{
    switch (err) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

} // namespace

FileHandle openLocal(const std::filesystem::path& path, const char* mode)
{
    const std::string narrow(mode);
    const std::wstring wideMode(narrow.begin(), narrow.end());
    return FileHandle(::_wfopen(path.c_str(), wideMode.c_str()));
}

// The C runtime's "x" mode is not honoured everywhere (Wine's opens an
// existing file), so the exclusive create is the system's own CREATE_NEW.
FileHandle createNewLocal(const std::filesystem::path& path)
{
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = errnoFor(::GetLastError());
        return nullptr;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        errno = EIO;
        return nullptr;
    }
    std::FILE* f = ::_fdopen(fd, "wb");
    if (!f) {
        ::_close(fd); // closes the handle too
        errno = EIO;
        return nullptr;
    }
    return FileHandle(f);
}

// Windows has no FIFOs or device nodes among its files; what std::filesystem
// tells about a path is all there is to look at.
std::string readRefusal(const std::filesystem::path& path, bool)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st))
        return "there is no such file";
    if (const std::string kind = otherKind(st); !kind.empty())
        return "it is " + kind + ", not a regular file";
    return ::_waccess(path.c_str(), 4) == 0 ? std::string() : std::strerror(errno);
}

FileHandle openToRead(const std::filesystem::path& path, std::string& cause, bool)
{
    cause = readRefusal(path);
    if (!cause.empty())
        return nullptr;
    FileHandle file = openLocal(path, "rb");
    if (!file)
        cause = std::strerror(errno);
    return file;
}

FileHandle openRecordToWrite(const std::filesystem::path& path, std::string& cause)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        cause = "it is a folder, not a regular file";
        return nullptr;
    }
    FileHandle file = openLocal(path, "wb");
    if (!file)
        cause = std::strerror(errno);
    return file;
}

} // namespace tavrel
