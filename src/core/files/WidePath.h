#pragma once

#include <string>

namespace tavrel {

// Windows names files in UTF-16; the console keeps every text, paths
// included, in UTF-8 and converts only at the system calls. Invalid input
// becomes U+FFFD rather than failing. Built on Windows only.
std::wstring wideFromUtf8(const std::string& utf8);
std::string utf8FromWide(const std::wstring& wide);

} // namespace tavrel
