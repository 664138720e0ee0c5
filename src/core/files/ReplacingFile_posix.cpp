#include "files/ReplacingFile.h"

#include <unistd.h>

namespace tavrel {

bool userMayWrite(const std::filesystem::path& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

bool syncToDisk(std::FILE* file)
{
    return ::fsync(::fileno(file)) == 0;
}

} // namespace tavrel
