/*
 * Writes a whole buffer to a descriptor by alternating write attempts with waits for room, until
 * all is sent, the deadline passes or the line fails.
 */
#include "serial/FdIo.h"

namespace tavrel::fdio {

int writeUntil(int fd, const std::uint8_t* data, int n, std::int64_t untilMs, bool& hungUp)
{
    int sent = 0;
    while (sent < n) {
        // Tried before any wait, so even a deadline already past sends what fits at once.
        const Transfer w = writeSome(fd, data + sent, static_cast<std::size_t>(n - sent));
        if (w.outcome == Outcome::Moved) {
            sent += static_cast<int>(w.count);
            continue;
        }
        if (w.outcome == Outcome::Interrupted)
            continue;
        if (w.outcome == Outcome::HangUp)
            hungUp = true;
        if (w.outcome != Outcome::WouldBlock)
            break;
        const unsigned ready = waitFor(fd, true, untilMs);
        if (ready == 0)
            break; // the line took no more in time
        // Something was reported but no room to write, which leaves only a hang-up or error;
        // waiting again would spin.
        if ((ready & kWritable) == 0) {
            hungUp = true;
            break;
        }
    }
    return sent;
}

} // namespace tavrel::fdio
