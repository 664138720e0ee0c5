#pragma once

namespace tavrel {

// Whether a window can be shown at all (a display server, or a Qt platform
// chosen on purpose, such as offscreen).
bool displayAvailable();

} // namespace tavrel
