#include "files/LocalFile.h"

namespace tavrel {

FileHandle openLocal(const std::filesystem::path& path, const char* mode)
{
    return FileHandle(std::fopen(path.c_str(), mode));
}

FileHandle createNewLocal(const std::filesystem::path& path)
{
    return FileHandle(std::fopen(path.c_str(), "wbx")); // O_CREAT | O_EXCL
}

} // namespace tavrel
