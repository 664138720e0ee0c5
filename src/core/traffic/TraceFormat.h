#pragma once

#include "traffic/TrafficSink.h"

#include <cstdint>
#include <string>

namespace tavrel {

// The trace file's lines for one chunk: "+S.UUUUUU TX " (or RX), up to 16
// bytes in two-digit upper-case hex, padded so the text column lines up,
// then the printable text between bars with '.' for other bytes. A longer
// chunk continues on further lines with the same time and direction. Every
// line ends with '\n'. A note is one line of its text:
//   +0.000000 TX 7E 47 45                                          |~GE|
//   +0.000000 NOTE The server at host:2001 did not answer SET-CONTROL within 1 s.
std::string formatTrace(const TrafficChunk& chunk);

// One line of at most 16 bytes.
std::string formatTraceLine(std::int64_t atUs, Direction direction, const std::uint8_t* data,
                            int n);

// "+S.UUUUUU": the time in seconds with six decimals.
std::string formatTraceTime(std::int64_t atUs);

constexpr int kTraceBytesPerLine = 16;

} // namespace tavrel
