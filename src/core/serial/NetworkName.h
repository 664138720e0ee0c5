#pragma once

#include "serial/Port.h"

#include <string>

namespace tavrel {

// The host and TCP port of a network port's name, SCHEME HOST:PORT (an IPv6
// host in brackets).
struct NetworkName {
    std::string host;
    std::string service;
    // "HOST:PORT" as the operator wrote it, for messages.
    std::string server() const { return host + ":" + service; }
};

// Splits `name` after `scheme`; false with the reason in `error` when the
// name is not SCHEME HOST:PORT or the port is not a number from 1 to 65535.
bool parseNetworkName(const std::string& name, const std::string& scheme, NetworkName& out,
                      OpenError& error);

// Whether a server's first words say the port serves another client
// (ser2net: "Port already in use").
bool saysPortInUse(const std::string& words);

} // namespace tavrel
