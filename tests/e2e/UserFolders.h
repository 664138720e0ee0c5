#pragma once

// Every end-to-end test process runs as a user of its own: XDG_RUNTIME_DIR
// and XDG_DATA_HOME point into a scratch folder made when the tests start, so
// the lasting emulator a test attaches to, its link and its card are the
// test's, never the real user's. When the tests end, that emulator is stopped
// and the folder removed.

#include <string>

namespace tavrel::test {

// The lasting emulator's process for this test user, -1 when none runs.
long lastingEmulatorPid();
// Ends this test user's lasting emulator and waits (bounded) until it is gone.
void stopLastingEmulator();
// The folders the lasting emulator uses.
std::string userLinkAddress();
std::string userCardFolder();
// Whether a process has ended: gone, or a zombie nobody has reaped yet.
bool processEnded(long pid);

} // namespace tavrel::test
