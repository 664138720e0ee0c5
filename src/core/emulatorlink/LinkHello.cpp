/*
 * Builds and parses the short texts with which a client and the emulator find and recognise each
 * other: the hello line, the TCP address file and the welcome. The parsers check every field and
 * give nullopt for text that does not fit.
 */
#include "emulatorlink/LinkHello.h"

#include <random>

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
    // Nine digits suffice for kMaxBaud and keep the sum within a 32-bit long.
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

// The link "a/link" has its desk at "a/link.control".
std::string controlAddress(const std::string& linkAddress)
{
    return linkAddress + ".control";
}

std::string addressFileText(const TcpAddress& address)
{
    return std::to_string(address.port) + " " + address.token + " " + address.proof + "\n";
}

std::optional<TcpAddress> parseAddressFile(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const std::size_t space = text.find(' ');
    // The port has one to five digits, so it cannot overflow; 65536 to 99999 are refused by the
    // range check below.
    if (space == std::string_view::npos || space == 0 || space > 5)
        return std::nullopt;
    TcpAddress address;
    for (const char c : text.substr(0, space)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        address.port = address.port * 10 + (c - '0');
    }
    const auto isToken = [](std::string_view t) {
        return t.size() == kTokenLength &&
               t.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    };
    const std::string_view tokens = text.substr(space + 1);
    // The length, 32 + 1 + 32 = 65, must be tested before tokens[kTokenLength] is read, which
    // would otherwise reach past a short text.
    if (address.port <= 0 || address.port > 65535 || tokens.size() != 2 * kTokenLength + 1 ||
        tokens[kTokenLength] != ' ' || !isToken(tokens.substr(0, kTokenLength)) ||
        !isToken(tokens.substr(kTokenLength + 1)))
        return std::nullopt;
    address.token = std::string(tokens.substr(0, kTokenLength));
    address.proof = std::string(tokens.substr(kTokenLength + 1));
    return address;
}

// kWelcome brings its own line end; the proof needs one added.
std::string tcpWelcome(const TcpAddress& address)
{
    return address.proof + "\n" + std::string(kWelcome);
}

std::string newToken()
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random; // the system's random source on Linux and Windows
    std::string token;
    while (token.size() < kTokenLength) {
        // A 32-bit draw gives eight digits of four bits each, so four draws fill the 32 digits.
        unsigned bits = random();
        for (int i = 0; i < 8 && token.size() < kTokenLength; ++i, bits >>= 4)
            token += kDigits[bits & 15];
    }
    return token;
}

} // namespace tavrel::link
