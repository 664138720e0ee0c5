#pragma once

namespace tavrel::test {

// Whether the tests run on Windows (natively or under Wine), for the few that
// cannot mean anything there and say so with GTEST_SKIP. One file per platform.
bool onWindows();

} // namespace tavrel::test
