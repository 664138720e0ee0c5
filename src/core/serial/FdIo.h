#pragma once

#include "serial/Monotonic.h"

#include <cstddef>
#include <cstdint>

namespace tavrel::fdio {

// The system calls under FdPort, one file per platform: a file descriptor
// (terminal, socket) on POSIX, a Winsock socket on Windows. A socket handle
// fits an int on Windows too: the system keeps handles within 32 bits so
// that 32-bit and 64-bit programs can share them.

// What one transfer call did.
enum class Outcome {
    Moved,       // count bytes moved (count > 0)
    WouldBlock,  // nothing ready now; wait and try again
    Interrupted, // a signal came first; try again at once
    HangUp,      // the line or the peer is gone (also end of file)
    Failed,      // another error; the line may still be there
};

struct Transfer {
    Outcome outcome;
    std::size_t count = 0;
};

Transfer readSome(int fd, std::uint8_t* buf, std::size_t n);
Transfer writeSome(int fd, const std::uint8_t* data, std::size_t n);

// What waitFor() saw.
enum Ready : unsigned {
    kReadable = 1,
    kWritable = 2,
    kHangUp = 4, // hang-up or error on the line
};

// Waits until fd is readable (or writable, forWrite) or the monotonic clock
// reaches untilMs, retrying after signals. 0 at the deadline, and at once
// when a stop was asked (see endWaitsWhen).
unsigned waitFor(int fd, bool forWrite, std::int64_t untilMs);

// Writes n bytes, waiting for room until the monotonic clock reaches
// untilMs; the count written. `hungUp` is set when the line or the peer was
// found gone (then fewer than n went).
[[nodiscard]] int writeUntil(int fd, const std::uint8_t* data, int n, std::int64_t untilMs,
                             bool& hungUp);

// A program that ends its run on a signal (tavrel-cli on SIGINT and SIGTERM)
// says here how to tell that one came: a wait then ends as at its deadline,
// before it starts or when the signal interrupts it, so a read of the line
// gives back what came so far instead of waiting out its time-out. Without
// it every wait goes on after a signal. Set while a command runs and cleared
// (nullptr) after it, so closing the port still waits for its answers; the
// thread that runs the commands sets it.
void endWaitsWhen(bool (*stopAsked)());

void closeFd(int fd);

} // namespace tavrel::fdio
