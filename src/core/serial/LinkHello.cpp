/*
 * Writes and checks the line that names a client's rate; parseHello() wants it without the newline
 * helloLine() adds.
 */
#include "serial/LinkHello.h"

namespace tavrel::link {

namespace {

constexpr std::string_view kHelloHead = "tavrel-link 1 baud=";
constexpr long kMaxBaud = 100'000'000;

} // namespace

std::string helloLine(long baud)
{
    return std::string(kHelloHead) + std::to_string(baud) + "\n";
}

std::optional<long> parseHello(std::string_view line)
{
    if (line.substr(0, kHelloHead.size()) != kHelloHead)
        return std::nullopt;
    const std::string_view digits = line.substr(kHelloHead.size());
    // Nine digits fit even a 32-bit long, so the sum below cannot overflow; 999999999 is then
    // refused by kMaxBaud.
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    long baud = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        baud = baud * 10 + (c - '0');
    }
    if (baud <= 0 || baud > kMaxBaud)
        return std::nullopt;
    return baud;
}

} // namespace tavrel::link
