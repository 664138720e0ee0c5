#include "files/AtomicFile.h"

#include "files/ReplacingFile.h"

#include <cstdio>

namespace tavrel {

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
    std::string cause;
    const FileHandle in = openToRead(localPath(path), cause);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, in.get());
        if (bytes.size() + got > maxBytes)
            return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(in.get()))
        return std::nullopt;
    return bytes;
}

} // namespace tavrel
