/*
 * Converts between typed text, integers and the bytes of a packet. textToLong accepts anything and
 * clamps, while wholeInteger refuses whatever is not entirely one 32-bit number.
 */
#include "protocol/Numbers.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tavrel {

std::int32_t textToLong(const std::string& text)
{
    errno = 0;
    // strtoll itself stops at the 64-bit limits, so even a very long number reaches the clamps
    // below with the right sign.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> wholeInteger(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    std::size_t digits = begin;
    if (digits < end && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    // Ten digits are enough for 2147483647 and cannot overflow strtoll; leading zeros count
    // towards the ten. A sign alone is refused here too.
    if (digits == end || end - digits > 10)
        return std::nullopt;
    for (std::size_t i = digits; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
    }
    // Parsing starts past the leading blanks and ends by itself at any trailing ones.
    const long long v = std::strtoll(text.c_str() + begin, nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

void appendSixteen(std::vector<std::uint8_t>& buf, std::int32_t value)
{
    buf.push_back(static_cast<std::uint8_t>(value & 255));
    buf.push_back(static_cast<std::uint8_t>((value >> 8) & 255));
}

} // namespace tavrel
