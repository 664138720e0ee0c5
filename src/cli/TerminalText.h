#pragma once

#include <string>

namespace tavrel {

// Text from the module made safe for a terminal: control characters other
// than tab and line feed are shown as "\x1b", so a module cannot move the
// cursor, retitle or recolour the operator's terminal. C0 controls, DEL and
// the C1 controls U+0080 to U+009F (the module's bytes 128 to 159) are escaped;
// everything else stays as it is.
std::string escapeControls(const std::string& text);

} // namespace tavrel
