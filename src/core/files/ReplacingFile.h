#pragma once

#include "files/LocalFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace tavrel {

// A file written whole or not at all: the bytes go to a fresh temporary file
// beside the target, which takes the target's place only when commit() is
// called. Until then an existing target stays exactly as it was; a temporary
// file that is never committed is removed when this goes out of scope. Only a
// regular file is ever replaced: a folder, a FIFO, a device or a socket at the
// target is refused before anything is written, and again just before the
// temporary file takes its place. A symbolic link to a file in its own folder
// is followed (that file is replaced, the link stays); any other link is
// replaced itself, so a save never reaches out of the folder it was given
// (a card file fetched into a folder that holds a link planted by someone
// else lands in the folder, not where the link points). Exports
// and received files both save through it. Temporary files of the same target
// left by a run that was killed are removed first.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& targetUtf8);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the target cannot be replaced (no file name, not a regular
    // file, a file the user may not write, a folder the temporary file cannot
    // be made in); cause() says why ("it is a FIFO, not a regular file").
    bool ready() const { return m_file != nullptr; }
    [[nodiscard]] bool write(const std::uint8_t* data, std::size_t n);
    // Flushes the temporary file to the disk and closes it; false on a write
    // error.
    [[nodiscard]] bool close();
    // Puts the closed temporary file in the target's place (keeping an
    // existing target's permissions); false when that fails.
    [[nodiscard]] bool commit();

    // Why the last step failed, in plain words; may be empty.
    const std::string& cause() const { return m_cause; }
    const std::filesystem::path& temporaryPath() const { return m_temp; }

private:
    bool replaceable();
    void open();
    void removeLeftovers(const std::filesystem::path& dir, const std::string& stem) const;
    bool fail(int err);

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    FileHandle m_file;
    std::string m_cause;
    bool m_closed = false;
    bool m_committed = false;
};

// Why a save to `target` would be refused, found without making anything (a
// folder that does not exist, what stands there not being a regular file, a
// file or a folder this user may not write); empty when nothing stands in the
// way.
std::string replaceRefusal(const std::filesystem::path& target);

// The operating system's part: whether this user may write an existing file,
// getting what was written onto the disk before the file is closed, and
// putting one file in another's place in one step (the target is never
// missing, not even for a moment; an existing one is replaced).
bool userMayWrite(const std::filesystem::path& path);
[[nodiscard]] bool syncToDisk(std::FILE* file);
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::error_code& ec);
// A temporary file marked while it is written, so that another run can tell
// a live one from one left by a program that was killed.
void markInUse(std::FILE* file);
// Whether `path` is a plain file this user made that nobody writes now.
bool abandonedByThisUser(const std::filesystem::path& path);

} // namespace tavrel
