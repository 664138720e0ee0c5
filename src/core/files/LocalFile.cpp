/*
 * Converts UTF-8 names to filesystem paths and back, and words what stands at a path.
 */
#include "files/LocalFile.h"

namespace tavrel {

std::filesystem::path localPath(const std::string& utf8)
{
    // The char8_t string marks the text as UTF-8; plain char would be read in the system's code
    // page on Windows.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string otherKind(const std::filesystem::file_status& status)
{
    using std::filesystem::file_type;
    switch (status.type()) {
    case file_type::directory:
        return "a folder";
    case file_type::fifo:
        return "a FIFO";
    case file_type::character:
        return "a character device";
    case file_type::block:
        return "a block device";
    case file_type::socket:
        return "a socket";
    case file_type::symlink:
        return "a symbolic link";
    case file_type::regular:
    // Empty also covers a missing file or a failed status, so it does not prove that a file
    // exists.
    case file_type::not_found:
    case file_type::none:
        return {};
    default:
        return "not a regular file";
    }
}

std::string fileNameOf(const std::string& utf8Path)
{
    const std::u8string name = localPath(utf8Path).filename().u8string();
    return std::string(name.begin(), name.end());
}

} // namespace tavrel
