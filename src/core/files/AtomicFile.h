#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

enum class SaveError {
    None,
    Open,  // the file could not be created or replaced; nothing was written
    Write, // writing failed part way; the target was left as it was
};

struct SaveResult {
    SaveError error = SaveError::None;
    std::string cause; // plain words, may be empty
    bool ok() const { return error == SaveError::None; }
};

// Saves a whole file through a ReplacingFile, so that a failure never leaves
// half of it behind: a target that cannot be replaced is refused (Open)
// before anything is written; a failed write leaves the target as it was.
[[nodiscard]] SaveResult saveFileAtomically(const std::string& path,
                                            const std::vector<std::uint8_t>& bytes);

// A whole regular file, or nullopt when it cannot be read or exceeds maxBytes
// (then `cause`, when given, says why). Never waits on a FIFO or a device.
std::optional<std::vector<std::uint8_t>>
readWholeFile(const std::string& path, std::uintmax_t maxBytes, std::string* cause = nullptr);

} // namespace tavrel
