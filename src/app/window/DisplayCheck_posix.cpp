/*
 * On macOS the answer is always yes; elsewhere one of three environment variables must be set and
 * non-empty.
 */
#include "window/DisplayCheck.h"

#include <cstdlib>

namespace tavrel {

bool displayAvailable()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
#ifdef __APPLE__
    return true;
#else
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#endif
}

} // namespace tavrel
