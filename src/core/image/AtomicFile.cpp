/*
 * Saves bytes through a temporary file beside the target, and reads a whole regular file under a
 * size limit. A save resolves a link first and refuses a folder or an unwritable file before
 * creating anything. It then writes, syncs, closes, copies the old mode and renames, so the
 * target's contents change only at the rename; a failure on the way removes the temporary file.
 */
#include "image/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace tavrel {
namespace fs = std::filesystem;

namespace {

// The file a save really replaces: a link is followed to the file it names.
fs::path resolveTarget(const std::string& path)
{
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        // Renaming onto the link would put a regular file in its place; with the real path the
        // link stays, and the temporary file is made beside the file it names.
        const fs::path real = fs::weakly_canonical(target, ec);
        if (!ec)
            return real;
    }
    return target;
}

// Creates a fresh temporary file beside the target; never reuses one.
std::FILE* openTemporary(const fs::path& target, fs::path& tempPath)
{
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string stem = "." + target.filename().string() + ".part";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "card.bin" in process 4321 the first name is ".card.bin.part4321-0"; if that is
        // taken, the next ends in "-1".
        tempPath = dir / (stem + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        if (std::FILE* f = std::fopen(tempPath.c_str(), "wbx"))
            return f;
        // Only a name clash is worth another attempt; errno is left for the caller to report.
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

SaveResult failure(SaveError error, int err)
{
    return {error, err != 0 ? std::strerror(err) : std::string()};
}

} // namespace

SaveResult saveFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (path.empty())
        return {SaveError::Open, "no file name"};
    const fs::path target = resolveTarget(path);
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (fs::is_directory(st))
        return {SaveError::Open, "is a folder"};
    // rename() asks for rights on the folder, not on the file it replaces, so a read-only target
    // has to be refused here.
    if (fs::exists(st) && ::access(target.c_str(), W_OK) != 0)
        return failure(SaveError::Open, errno);

    fs::path tempPath;
    std::FILE* f = openTemporary(target, tempPath);
    if (!f)
        return failure(SaveError::Open, errno);

    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // errno is copied after the step that failed, since the calls that follow may overwrite it.
    int err = written ? 0 : errno;
    const bool flushed = written && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    if (written && !flushed)
        err = errno;
    const bool closed = std::fclose(f) == 0;
    if (flushed && !closed)
        err = errno;
    if (!written || !flushed || !closed) {
        fs::remove(tempPath, ec);
        return failure(SaveError::Write, err);
    }
    if (fs::exists(st))
        fs::permissions(tempPath, st.permissions(), ec); // the replaced file keeps its mode
    fs::rename(tempPath, target, ec);
    if (ec) {
        // A separate code, because remove() would overwrite ec before its message is returned.
        std::error_code ignored;
        fs::remove(tempPath, ignored);
        return {SaveError::Write, ec.message()};
    }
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
    // A file that became shorter since its size was taken fails the read, so no zero-filled tail
    // is returned as data.
    if (size > 0 &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

} // namespace tavrel
