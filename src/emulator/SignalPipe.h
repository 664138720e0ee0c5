#pragma once

#include <initializer_list>

namespace tavrel::emulator {

// Turns signals into bytes on a pipe that the event loop reads: the handler
// only writes the signal's number, all real work happens in the loop.
class SignalPipe {
public:
    // Installs the handler for the signals `which`; false when the pipe cannot be made.
    static bool install(std::initializer_list<int> which);
    // The end the loop watches.
    static int readFd();
    // The next signal that arrived, or 0 when none waits.
    static int take();
};

} // namespace tavrel::emulator
