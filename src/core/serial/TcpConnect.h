#pragma once

#include <string>

namespace tavrel {

// Connects a non-blocking TCP socket with no delay on small writes to
// host:service, trying each address the name resolves to, none for longer
// than timeoutMs. Returns the socket (a descriptor for FdPort), or -1 with
// the reason in plain words in `cause`. One file per platform.
[[nodiscard]] int connectTcp(const std::string& host, const std::string& service, int timeoutMs,
                             std::string& cause);

} // namespace tavrel
