#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavrel {

// A span of time typed by a person: "0", or a number with its unit, "10ms",
// "2s", "1.5s". Milliseconds, rounded to the nearest; nothing for any other
// text (a bare number other than 0, a sign, an unknown unit, more than a day).
std::optional<std::int64_t> parseDurationMs(const std::string& text);

} // namespace tavrel
