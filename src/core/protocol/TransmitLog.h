#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

using Bytes = std::vector<std::uint8_t>;

// The line that replaces the status window's text after a write. Every byte is
// its unsigned decimal value; the count is what the write reported.

// Fixed format: label, the first `listed` bytes joined by ",", then
// " : N bytes written". Erase Screen: 126,71,69 : 3 bytes written
std::string fixedLog(const std::string& label, const Bytes& buf, std::size_t listed,
                     int iBytesWritten);
inline std::string fixedLog(const std::string& label, const Bytes& buf, int iBytesWritten)
{
    return fixedLog(label, buf, buf.size(), iBytesWritten);
}

// Compact list without a label: each byte followed by ",", then ": N bytes written".
// 126,71,69,: 3 bytes written
std::string FormatByteList(const Bytes& buf, std::size_t n, int iBytesWritten);
inline std::string FormatByteList(const Bytes& buf, int iBytesWritten)
{
    return FormatByteList(buf, buf.size(), iBytesWritten);
}

// Label, each byte followed by ", ", then ": N bytes written".
std::string commaBlankLog(const std::string& label, const Bytes& buf, int iBytesWritten);

// Like the comma-blank list, with a line break after the values at 0-based
// positions 15, 30, 45...: 16 values on the first line, 15 on every further one.
// wrappedByteList gives the label and the values only, for callers whose ending
// differs (": N bytes read"); wrappedLog ends with ": N bytes written".
std::string wrappedByteList(const std::string& label, const Bytes& buf);
std::string wrappedLog(const std::string& label, const Bytes& buf, int iBytesWritten);

// ": N bytes written"
std::string bytesWritten(int iBytesWritten);

} // namespace tavrel
