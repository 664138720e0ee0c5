#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// The characters of a UTF-8 text as the window's edit fields hold them:
// UTF-16 code units. A byte that is not valid UTF-8 stands for itself.
std::u16string utf8ToUnits(const std::string& text);

// Each character goes on the wire as one byte, its character code AND 127.
std::vector<std::uint8_t> textToBytes(const std::string& utf8);

// The first character that would go out as byte 0 (its code AND 127 is 0:
// U+0000, U+0080, U+3000, every multiple of 128, and characters beyond
// U+FFFF whose halves are such multiples), or nullopt. The module takes
// that byte for the end of a text or name and reads what follows it as a new
// command. A byte that is not valid UTF-8 counts as the character of its value.
std::optional<char32_t> firstZeroCharacter(const std::string& utf8);

// The first character above 127 (the module's font has none of them), or
// nullopt. A pair of UTF-16 halves counts as the one character it stands for.
std::optional<char32_t> firstCharacterOver127(const std::string& utf8);

// Line breaks as the window's multi-line text field holds them: every
// carriage return and line feed pair, lone line feed and lone carriage
// return becomes a carriage return and a line feed (13, 10).
std::string withCrLf(const std::string& text);

// The number of characters (UTF-16 code units) the window would count.
std::size_t characterCount(const std::string& utf8);

// Bytes from the module shown as text: 1 to 127 as the ASCII character of that
// code, 128 to 255 as the Latin-1 character of that code (in UTF-8).
std::string bytesToText(const std::uint8_t* data, std::size_t n);

} // namespace tavrel
