/*
 * Builds the status lines that list the bytes of a write as decimal values, in several layouts
 * that differ in separators and line breaks. The count at the end comes from the caller and is not
 * checked against the list, so a partial write shows all listed bytes with a smaller count.
 */
#include "protocol/TransmitLog.h"

namespace tavrel {

std::string bytesWritten(int iBytesWritten)
{
    return ": " + std::to_string(iBytesWritten) + " bytes written";
}

std::string fixedLog(const std::string& label, const Bytes& buf, std::size_t listed,
                     int iBytesWritten)
{
    std::string mess = label;
    // A `listed` beyond the buffer is cut to its size.
    for (std::size_t i = 0; i < listed && i < buf.size(); ++i) {
        if (i > 0)
            mess += ',';
        mess += std::to_string(buf[i]);
    }
    return mess + " " + bytesWritten(iBytesWritten);
}

std::string FormatByteList(const Bytes& buf, std::size_t n, int iBytesWritten)
{
    std::string mess;
    for (std::size_t i = 0; i < n && i < buf.size(); ++i)
        mess += std::to_string(buf[i]) + ",";
    return mess + bytesWritten(iBytesWritten);
}

std::string commaBlankLog(const std::string& label, const Bytes& buf, int iBytesWritten)
{
    std::string mess = label;
    for (const std::uint8_t b : buf)
        mess += std::to_string(b) + ", ";
    return mess + bytesWritten(iBytesWritten);
}

std::string wrappedByteList(const std::string& label, const Bytes& buf)
{
    std::string mess = label;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        mess += std::to_string(buf[i]) + ", ";
        // Position 0 is excluded because 0 % 15 is also 0. A list of exactly 16 values ends with a
        // break, which puts the count on its own line.
        if (i > 0 && i % 15 == 0)
            mess += "\r\n";
    }
    return mess;
}

std::string wrappedLog(const std::string& label, const Bytes& buf, int iBytesWritten)
{
    return wrappedByteList(label, buf) + bytesWritten(iBytesWritten);
}

} // namespace tavrel
