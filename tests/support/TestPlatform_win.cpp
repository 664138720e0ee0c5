/*
 * Settles the answer at build time: linking this file means Windows.
 */
#include "TestPlatform.h"

namespace tavrel::test {

bool onWindows()
{
    return true;
}

} // namespace tavrel::test
