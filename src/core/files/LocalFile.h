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

FileHandle openLocal(const std::filesystem::path& path, const char* mode);

} // namespace tavrel
