#pragma once

#include "EmulatorOptions.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace tavrel::emulator {

// Bytes on their way between the line and the module: paced to the line
// rate (10 bits a byte at 8N1) when a rate is given, and bent by the fault
// mode on the way out. Time is passed in, in nanoseconds of a monotonic clock.
class LineConditions {
public:
    static constexpr std::int64_t kNever = INT64_MAX;

    LineConditions(long baud, Fault fault);

    // Bytes from the console.
    void received(const std::vector<std::uint8_t>& bytes, std::int64_t nowNs);
    // The bytes from the console that have crossed the line by now.
    std::vector<std::uint8_t> takeIncoming(std::int64_t nowNs);
    // When the last byte takeIncoming() gave was through: on a paced line the
    // moment it crossed, however late it was taken; otherwise the time it was taken.
    std::int64_t takenThroughNs() const { return m_takenThroughNs; }

    // An answer from the module.
    void answered(const std::uint8_t* data, std::size_t n, std::int64_t nowNs);
    // The answer bytes due on the line by now.
    std::vector<std::uint8_t> takeOutgoing(std::int64_t nowNs);

    // Whether the line takes more from the console: a paced line holds no
    // more than a UART's driver would, so the console's writes wait as they
    // would on a real port instead of piling up here.
    static constexpr std::size_t kInputBuffer = 4096;
    bool wantsInput() const { return m_in.size() < kInputBuffer; }
    // How many more bytes the input buffer takes: the line reads no more.
    std::size_t room() const { return m_in.size() < kInputBuffer ? kInputBuffer - m_in.size() : 0; }

    // Paces from now on at `baud` (0: no pacing).
    void setBaud(long baud);
    long baud() const { return m_baud; }

    // When something next becomes due, kNever when nothing waits.
    std::int64_t nextDueNs() const;
    // When to take bytes next: when the last byte waiting in a direction is
    // through, exactly, so an answer or the end of a packet is not late; but
    // while more than `batchNs` of bytes wait, no sooner than `batchNs` from
    // now, so a long stream is taken in batches rather than byte by byte.
    std::int64_t wakeNs(std::int64_t nowNs, std::int64_t batchNs) const;

private:
    // One direction of the line: no faster than one byte per m_byteNs.
    class Pace {
    public:
        explicit Pace(std::int64_t byteNs) : m_byteNs(byteNs) {}
        void queued(bool wasEmpty, std::int64_t nowNs);
        std::size_t allow(std::size_t waiting, std::int64_t nowNs);
        // When the last byte allowed so far was through.
        std::int64_t freeAt() const { return m_freeAt; }
        bool paced() const { return m_byteNs != 0; }
        std::int64_t nextNs() const { return m_byteNs == 0 ? 0 : m_freeAt + m_byteNs; }
        // When the last of `waiting` bytes is through.
        std::int64_t lastNs(std::size_t waiting) const
        {
            return m_byteNs == 0 ? 0 : m_freeAt + static_cast<std::int64_t>(waiting) * m_byteNs;
        }

    private:
        std::int64_t m_byteNs;
        std::int64_t m_freeAt = 0;
    };

    struct Pending {
        std::uint8_t byte;
        std::int64_t dueNs;
    };

    Fault m_fault;
    long m_baud;
    Pace m_inPace;
    Pace m_outPace;
    std::deque<std::uint8_t> m_in;
    std::deque<Pending> m_out;
    std::int64_t m_takenThroughNs = 0;
    std::mt19937 m_random;
};

} // namespace tavrel::emulator
