#include "files/ReplacingFile.h"

#include <io.h>

namespace tavrel {

bool userMayWrite(const std::filesystem::path& path)
{
    return ::_waccess(path.c_str(), 2) == 0;
}

bool syncToDisk(std::FILE* file)
{
    return ::_commit(::_fileno(file)) == 0;
}

} // namespace tavrel
