#pragma once

#include <cstdint>

namespace tavrel {

// A stream of bytes to a server, with nothing of a serial line about it: what
// the Telnet layer of an rfc2217:// port runs over (a TCP connection; a
// scripted stream in tests). Deadlines are on the stream's own clock.
// Called by the thread that owns the port only.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Sends the n bytes unless the stream fails or nowMs() reaches untilMs;
    // returns the count sent.
    [[nodiscard]] virtual int send(const std::uint8_t* data, int n, std::int64_t untilMs) = 0;
    // Up to n bytes as soon as any are there; 0 when untilMs is reached first
    // or the stream has closed (closed() then tells). An untilMs already
    // past takes what is there without waiting.
    virtual int receive(std::uint8_t* buf, int n, std::int64_t untilMs) = 0;
    virtual bool closed() const = 0;
    virtual std::int64_t nowMs() const = 0;
};

} // namespace tavrel
