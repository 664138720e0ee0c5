#pragma once

#include <cstdint>

namespace tavrel {

// What may still wait for the emulator on a link whose system keeps no count
// of the bytes the peer has not read (loopback TCP on Windows). It is bounded
// twice: by the time the bytes take at the rate the link was opened with (an
// emulator at line rate takes them no faster), and by what the socket buffers
// on both ends hold once a write has returned. Against an emulator at line
// rate the count is right within the buffers' rounding; one that runs as fast
// as the PC sends is waited for as if it ran at line rate, at most for the
// buffers' worth after each write.
class LinkBacklog {
public:
    LinkBacklog(long baud, long heldAtMost) : m_baud(baud), m_heldAtMost(heldAtMost) {}

    // n bytes accepted by a write that began at startUs and returned at endUs.
    void written(std::int64_t n, std::int64_t startUs, std::int64_t endUs);
    // The bytes that may not have been read at nowUs.
    long unread(std::int64_t nowUs) const;

private:
    long m_baud;
    long m_heldAtMost;
    std::int64_t m_idleAtUs = 0; // when an emulator at line rate has read the last byte
};

} // namespace tavrel
