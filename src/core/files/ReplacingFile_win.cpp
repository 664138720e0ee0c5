#include "files/ReplacingFile.h"

#include <io.h>
#include <windows.h>

namespace tavrel {

bool userMayWrite(const std::filesystem::path& path)
{
    return ::_waccess(path.c_str(), 2) == 0;
}

bool syncToDisk(std::FILE* file)
{
    return ::_commit(::_fileno(file)) == 0;
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::error_code& ec)
{
    ec.clear();
    if (!::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ec = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

void markInUse(std::FILE*)
{
    // A file open for writing here cannot be removed by another process.
}

bool abandonedByThisUser(const std::filesystem::path&)
{
    return false; // who made a file is not told here: nothing is removed
}

} // namespace tavrel
