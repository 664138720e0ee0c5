#pragma once

#include "files/LocalFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavrel {

// A file written whole or not at all: the bytes go to a fresh temporary file
// beside the target, which takes the target's place only when commit() is
// called. Until then an existing target stays exactly as it was; a temporary
// file that is never committed is removed when this goes out of scope. A
// symbolic link is followed, so the file it names is replaced and the link
// stays. Exports and received files both save through it.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& targetUtf8);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the target cannot be replaced (no file name, a folder, a
    // file the user may not write, a folder the temporary file cannot be made
    // in); cause() says why.
    bool ready() const { return m_file != nullptr; }
    bool write(const std::uint8_t* data, std::size_t n);
    // Flushes the temporary file to the disk and closes it; false on a write
    // error.
    bool close();
    // Puts the closed temporary file in the target's place (keeping an
    // existing target's permissions); false when that fails.
    bool commit();

    // Why the last step failed, in plain words; may be empty.
    const std::string& cause() const { return m_cause; }
    const std::filesystem::path& temporaryPath() const { return m_temp; }

private:
    bool replaceable();
    void open();
    bool fail(int err);

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    FileHandle m_file;
    std::string m_cause;
    bool m_closed = false;
    bool m_committed = false;
};

// The operating system's part: whether this user may write an existing file,
// and getting what was written onto the disk before the file is closed.
bool userMayWrite(const std::filesystem::path& path);
bool syncToDisk(std::FILE* file);

} // namespace tavrel
