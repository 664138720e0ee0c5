#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// A number typed into a field, read with the C library's decimal rules:
// leading white space, an optional sign, digits up to the first other
// character; no digits gives 0. Values beyond a signed 32-bit integer stop at
// its limits, as they do on the platform the module's console was made for.
std::int32_t textToLong(const std::string& text);

// A field that must hold a whole integer, as the window's integer fields take
// it: blanks around it, an optional sign, digits, within a signed 32-bit
// integer. Anything else is nullopt ("Enter an integer.").
std::optional<std::int32_t> wholeInteger(const std::string& text);

// The low 16 bits of a value, low byte first: 319 is 63, 1; -1 is 255, 255.
void appendSixteen(std::vector<std::uint8_t>& buf, std::int32_t value);

// The low 8 bits of a value.
constexpr std::uint8_t byteArg(std::int32_t value)
{
    return static_cast<std::uint8_t>(value & 255);
}

} // namespace tavrel
