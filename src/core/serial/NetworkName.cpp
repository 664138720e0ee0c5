/*
 * Splits a network port's name into host and port, and looks for a busy notice in a server's
 * words.
 */
#include "serial/NetworkName.h"

#include <algorithm>
#include <cctype>

namespace tavrel {

namespace {

bool splitHostPort(const std::string& rest, std::string& host, std::string& port)
{
    // The last colon divides, so those inside an IPv6 host stay with it: "[::1]:2217" gives
    // "[::1]" and "2217", and the brackets come off below.
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size())
        return false;
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return true;
}

// A TCP port number: decimal digits only, 1 to 65535.
bool validPortNumber(const std::string& text)
{
    // With length and digits checked first, std::stol cannot throw: the largest text it gets is
    // 99999.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long number = std::stol(text);
    return number >= 1 && number <= 65535;
}

} // namespace

bool saysPortInUse(const std::string& words)
{
    std::string lower = words;
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("in use") != std::string::npos;
}

bool parseNetworkName(const std::string& name, const std::string& scheme, NetworkName& out,
                      OpenError& error)
{
    // The split writes straight into `out`, so it may hold a host and port even when the result is
    // false.
    if (name.rfind(scheme, 0) != 0 ||
        !splitHostPort(name.substr(scheme.size()), out.host, out.service)) {
        error = {OpenStep::Create, "A network port is written " + scheme + "HOST:PORT."};
        return false;
    }
    if (!validPortNumber(out.service)) {
        error = {OpenStep::Create,
                 "The network port " + out.service + " is not a number from 1 to 65535."};
        return false;
    }
    return true;
}

} // namespace tavrel
