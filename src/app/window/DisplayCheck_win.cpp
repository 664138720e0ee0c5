/*
 * Reports a display as available unconditionally, with no check made.
 */
#include "window/DisplayCheck.h"

namespace tavrel {

bool displayAvailable()
{
    return true;
}

} // namespace tavrel
