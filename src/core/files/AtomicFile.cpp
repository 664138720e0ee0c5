/*
 * Saves a byte vector by driving a ReplacingFile through its steps, and reads a file into memory
 * under a size limit. A save runs write, close and commit in that order and stops at the first
 * that fails, so cause() belongs to that step; the uncommitted temporary file goes with the
 * ReplacingFile.
 */
#include "files/AtomicFile.h"

#include "files/ReplacingFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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
                                                       std::uintmax_t maxBytes, std::string* cause)
{
    std::string why;
    const auto refuse = [&](const std::string& text) {
        if (cause)
            *cause = text.empty() ? why : text;
        return std::nullopt;
    };
    const FileHandle in = openToRead(localPath(path), why);
    if (!in)
        return refuse(why);
    std::error_code ec;
    // A known size refuses a large file before reading; when it cannot be told, the loop below
    // still holds the limit.
    const std::uintmax_t size = std::filesystem::file_size(localPath(path), ec);
    if (!ec && size > maxBytes)
        return refuse("the file is larger than " + std::to_string(maxBytes) + " bytes");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(ec ? 0 : static_cast<std::size_t>(size));
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, in.get());
        // Checked before the append, so a file that grew since its size was taken cannot push
        // bytes past maxBytes.
        if (bytes.size() + got > maxBytes)
            return refuse("the file is larger than " + std::to_string(maxBytes) + " bytes");
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(in.get()))
        return refuse("the file could not be read");
    return bytes;
}

} // namespace tavrel
