#pragma once

#include <cstddef>
#include <string>

namespace tavrel::emulator {

// Small files only this user may read (the local link's address and tokens),
// one file per platform. Paths are UTF-8.

// Writes `text` to `path` as a new file only this user can read (on Windows:
// in the private folder the console made for it, whose access list it takes
// on) and puts it in place at once. False with the cause in `error`.
bool writePrivateFile(const std::string& path, const std::string& text, std::string& error);
// At most `max` bytes from the start of the file; empty when there is none.
std::string readFileStart(const std::string& path, std::size_t max);
void removeFile(const std::string& path);

} // namespace tavrel::emulator
