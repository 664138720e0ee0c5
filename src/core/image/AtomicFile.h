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

// Saves a whole file so that a failure never leaves half of it behind: the
// bytes go to a temporary file beside the target, which replaces the target
// only once everything is written. A target the user may not write to is
// refused like a file that cannot be opened. A symbolic link is followed, so
// the file it names is replaced and the link stays.
SaveResult saveFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A whole file, or nullopt when it cannot be read or exceeds maxBytes.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uintmax_t maxBytes);

} // namespace tavrel
