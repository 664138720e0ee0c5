#pragma once

#include "commands/transfer/LocalFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavrel {

// A file being received: the bytes go to a fresh temporary file beside the
// target, which takes the target's place only when commit() is called. Until
// then an existing target stays exactly as it was; a part file that is never
// committed is removed when it goes out of scope.
class PartFile {
public:
    explicit PartFile(const std::string& targetUtf8);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // False when the target cannot be replaced (a folder, a file the user
    // may not write, a folder the temporary file cannot be made in).
    bool ready() const { return m_file != nullptr; }
    bool write(const std::uint8_t* data, std::size_t n);
    // Flushes and closes the temporary file; false on a write error.
    bool close();
    // Puts the closed temporary file in the target's place (keeping an
    // existing target's permissions); false when that fails.
    bool commit();

    const std::filesystem::path& temporaryPath() const { return m_temp; }

private:
    void open();

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    FileHandle m_file;
    bool m_closed = false;
    bool m_committed = false;
};

} // namespace tavrel
