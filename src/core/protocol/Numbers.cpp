#include "protocol/Numbers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tavrel {

std::int32_t textToLong(const std::string& text)
{
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

void appendSixteen(std::vector<std::uint8_t>& buf, std::int32_t value)
{
    buf.push_back(static_cast<std::uint8_t>(value & 255));
    buf.push_back(static_cast<std::uint8_t>((value >> 8) & 255));
}

} // namespace tavrel
