#pragma once

#include <string>

namespace tavrel {

// Temporary folders of programs of one run (an emulator's card, its link's
// folder) that a run killed with SIGKILL could not remove. A folder made
// with holdFolder() is held for the life of the process that made it.

// Removes the folders in `root` named `prefix` and six characters that this
// user made private, that are empty, at least a minute old and held by no
// running program. Nothing on Windows, where folders do not say who made them.
void removeLeftoverFolders(const std::string& root, const std::string& prefix);
// Marks a folder as in use until this process ends, however it ends.
void holdFolder(const std::string& path);

} // namespace tavrel
