#pragma once

#include <string>

namespace tavrel {

// The folder that holds the running program, so helpers installed beside it
// (tavrel-emulator) are found wherever the console was installed or built.
// Empty when the platform cannot tell.
std::string ownExecutableFolder();

// The folder the helpers are taken from: the running program's own, unless a
// host that is not one of the programs (the Python module, whose program is
// the interpreter) names another with setHelperFolder.
std::string helperFolder();
void setHelperFolder(const std::string& folder);

} // namespace tavrel
