#pragma once

#include "serial/Port.h"

#include <functional>
#include <memory>
#include <string>

namespace tavrel {

// Opens the port a port text names: a device path, "socket://HOST:PORT",
// "rfc2217://HOST:PORT", or "emulator". Null with the failed step and its cause in `error`.
using PortOpener = std::function<std::unique_ptr<Port>(
    const std::string& portText, const std::string& baudText, OpenError& error)>;

} // namespace tavrel
