#include "files/AtomicFile.h"

#include "files/ReplacingFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tavrel {
namespace fs = std::filesystem;

SaveResult saveFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (path.empty())
        return {SaveError::Open, "no file name"};
    ReplacingFile file(path);
    if (!file.ready())
        return {SaveError::Open, file.cause()};
    if (!file.write(bytes.data(), bytes.size()) || !file.close() || !file.commit())
        return {SaveError::Write, file.cause()};
    return {};
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uintmax_t maxBytes)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > maxBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

} // namespace tavrel
