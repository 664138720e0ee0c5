#include "files/LeftoverFolders.h"

namespace tavrel {

void removeLeftoverFolders(const std::string&, const std::string&)
{
    // Folders do not say who made them here: nothing is removed.
}

void holdFolder(const std::string&) {}

} // namespace tavrel
