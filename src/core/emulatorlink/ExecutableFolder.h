#pragma once

#include <string>

namespace tavrel {

// The folder that holds the running program, so helpers installed beside it
// (tavrel-emulator) are found wherever the console was installed or built.
// Empty when the platform cannot tell.
std::string ownExecutableFolder();

} // namespace tavrel
