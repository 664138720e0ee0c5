/*
 * Reports a display as available on every call, testing nothing.
 */
#include "DisplayCheck.h"

bool displayAvailable()
{
    return true;
}
