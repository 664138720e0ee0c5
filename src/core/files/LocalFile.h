#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace tavrel {

// A PC file named by a UTF-8 text, as the front ends hand it over.
std::filesystem::path localPath(const std::string& utf8);
// The last part of a path (no folder) as UTF-8.
std::string fileNameOf(const std::string& utf8Path);

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
// An open PC file, closed when it goes out of scope, whatever the outcome.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a PC file with a C library mode ("rb", "wb", "r+b"...); the name
// reaches the system in its own form (UTF-16 on Windows). One file per
// platform.
FileHandle openLocal(const std::filesystem::path& path, const char* mode);
// Creates a new file for writing, failing (errno EEXIST) when one of that
// name is already there, even in a race with another program.
FileHandle createNewLocal(const std::filesystem::path& path);

// What stands at a path when it is not a regular file, as "a FIFO", "a
// character device", "a folder"...; empty for a regular file or nothing.
std::string otherKind(const std::filesystem::file_status& status);

// Opens an existing regular file for reading without ever waiting: a FIFO, a
// device, a socket or a folder is refused, looked at before opening and again
// on what was opened (a link is followed). Null with `cause` in plain words
// ("there is no such file", "it is a FIFO, not a regular file"). With
// `devicesToo` a character device is taken as well (a script from /dev/stdin
// on a terminal); its reads may wait, and a signal ends them.
FileHandle openToRead(const std::filesystem::path& path, std::string& cause,
                      bool devicesToo = false);
// Opens a record written as it goes (a trace, a CSV file) for writing, created
// or emptied, without ever waiting: a regular file, or a character device or a
// FIFO some program reads (a link is followed, as named). A folder, a block
// device, a socket or a FIFO nobody reads is refused with `cause`.
FileHandle openRecordToWrite(const std::filesystem::path& path, std::string& cause);
// Why a file could not be read, found without opening it (opening a FIFO
// would wait); empty when nothing stands in the way.
std::string readRefusal(const std::filesystem::path& path, bool devicesToo = false);

} // namespace tavrel
