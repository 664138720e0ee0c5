/*
 * Turns a typed time span into milliseconds in two steps: the unit suffix picks a scale, then the
 * remaining digits are checked and multiplied. "1.5s" gives digits "1.5" and scale 1000, so 1500.
 */
#include "monitor/Duration.h"

#include <cmath>
#include <cstdlib>

namespace tavrel {

namespace {

constexpr double kMostMs = 24.0 * 3600 * 1000;

// "12" or "1.25": digits with at most one point between digits.
bool plainNumber(const std::string& digits)
{
    const auto point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    // Without a point, "1" stands in for the fraction so the digit test passes; "5." leaves an
    // empty fraction and fails.
    const std::string part = point == std::string::npos ? "1" : digits.substr(point + 1);
    const auto allDigits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    return allDigits(whole) && allDigits(part);
}

} // namespace

std::optional<std::int64_t> parseDurationMs(const std::string& text)
{
    if (text == "0")
        return 0;
    double scale = 0;
    std::string digits;
    // Tested before "s", because "10ms" ends in s too.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "ms") == 0) {
        scale = 1;
        digits = text.substr(0, text.size() - 2);
    } else if (text.size() > 1 && text.back() == 's') {
        scale = 1000;
        digits = text.substr(0, text.size() - 1);
    }
    // A scale still 0 means no unit matched.
    if (scale == 0 || !plainNumber(digits) || digits.size() > 12)
        return std::nullopt;
    const double ms = std::strtod(digits.c_str(), nullptr) * scale;
    if (ms > kMostMs)
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(ms));
}

} // namespace tavrel
