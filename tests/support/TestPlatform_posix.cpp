/*
 * Settles the answer at build time: linking this file means not Windows.
 */
#include "TestPlatform.h"

namespace tavrel::test {

bool onWindows()
{
    return false;
}

} // namespace tavrel::test
