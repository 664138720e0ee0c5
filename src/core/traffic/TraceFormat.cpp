/*
 * Builds the trace text from chunks without keeping any state. formatTrace() cuts a chunk into
 * pieces, and formatTraceLine() lays out each piece behind the time from formatTraceTime().
 */
#include "traffic/TraceFormat.h"

#include <cstdio>

namespace tavrel {

std::string formatTraceTime(std::int64_t atUs)
{
    // Clamped because a negative remainder would put a second minus sign after the point. 1500012
    // gives "+1.500012".
    const std::int64_t us = atUs < 0 ? 0 : atUs;
    char text[32];
    std::snprintf(text, sizeof text, "+%lld.%06lld", static_cast<long long>(us / 1000000),
                  static_cast<long long>(us % 1000000));
    return text;
}

std::string formatTraceLine(std::int64_t atUs, Direction direction, const std::uint8_t* data, int n)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string line = formatTraceTime(atUs);
    line += direction == Direction::Tx ? " TX " : " RX ";
    std::string text;
    for (int i = 0; i < kTraceBytesPerLine; ++i) {
        if (i >= n) {
            // Three blanks stand for one missing "7E ", which keeps the bars of short and full
            // lines in the same column.
            line += "   ";
            continue;
        }
        const std::uint8_t b = data[i];
        line += kHex[b >> 4];
        line += kHex[b & 15];
        line += ' ';
        text += b >= 32 && b < 127 ? static_cast<char>(b) : '.';
    }
    line += "  |" + text + "|\n";
    return line;
}

std::string formatTrace(const TrafficChunk& chunk)
{
    if (chunk.direction == Direction::Note)
        return formatTraceTime(chunk.atUs) + " NOTE " +
               std::string(chunk.bytes.begin(), chunk.bytes.end()) + "\n";
    std::string out;
    const int total = static_cast<int>(chunk.bytes.size());
    for (int at = 0; at < total; at += kTraceBytesPerLine) {
        // 40 bytes make lines of 16, 16 and 8; an empty chunk makes none.
        const int n = total - at < kTraceBytesPerLine ? total - at : kTraceBytesPerLine;
        out += formatTraceLine(chunk.atUs, chunk.direction, chunk.bytes.data() + at, n);
    }
    return out;
}

} // namespace tavrel
