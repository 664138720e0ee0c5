#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

// The characters of a UTF-8 text as the window's edit fields hold them:
// UTF-16 code units. A byte that is not valid UTF-8 stands for itself.
std::u16string utf8ToUnits(const std::string& text);

// Each character goes on the wire as one byte, its character code AND 127.
std::vector<std::uint8_t> textToBytes(const std::string& utf8);

// The number of characters (UTF-16 code units) the window would count.
std::size_t characterCount(const std::string& utf8);

// Bytes from the module shown as text: 1 to 127 as the ASCII character of that
// code, 128 to 255 as the Latin-1 character of that code (in UTF-8).
std::string bytesToText(const std::uint8_t* data, std::size_t n);

} // namespace tavrel
