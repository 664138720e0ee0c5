#include "files/LocalFile.h"

namespace tavrel {

std::filesystem::path localPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string fileNameOf(const std::string& utf8Path)
{
    const std::u8string name = localPath(utf8Path).filename().u8string();
    return std::string(name.begin(), name.end());
}

FileHandle openLocal(const std::filesystem::path& path, const char* mode)
{
    return FileHandle(std::fopen(path.string().c_str(), mode));
}

} // namespace tavrel
