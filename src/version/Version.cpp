#include "Version.h"

#include "TavrelVersion.h" // generated from the project's VERSION

namespace tavrel::version {

const char* text()
{
    return kText;
}

} // namespace tavrel::version
