#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tavrel::test {

// A PNG of width x height pixels, 16 bits a channel with alpha, every pixel
// zero, written without ever holding its pixels: the deflate stream is one
// literal zero and then copies of 258 bytes from one byte back, so a
// 10000 x 10000 picture (800 MB of pixels) is a 5 MB file. Made by tests and
// benchmarks that need a picture whose size, not its file, is large.
class ZeroPng {
public:
    static bool write(const std::string& path, std::uint32_t width, std::uint32_t height)
    {
        ZeroPng png;
        png.m_out.insert(png.m_out.end(), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
        std::vector<std::uint8_t> header;
        put32(header, width);
        put32(header, height);
        header.insert(header.end(), {16, 6, 0, 0, 0}); // 16-bit RGBA, no interlace
        png.chunk("IHDR", header);
        const std::uint64_t raw = std::uint64_t{height} * (1 + std::uint64_t{width} * 8);
        png.chunk("IDAT", zlibOfZeros(raw));
        png.chunk("IEND", {});
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.m_out.data()),
                   static_cast<std::streamsize>(png.m_out.size()));
        return static_cast<bool>(file);
    }

private:
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    }

    static std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc)
    {
        crc = ~crc;
        for (std::size_t i = 0; i < n; ++i) {
            crc ^= data[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    void chunk(const char* type, const std::vector<std::uint8_t>& data)
    {
        put32(m_out, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = m_out.size();
        m_out.insert(m_out.end(), type, type + 4);
        m_out.insert(m_out.end(), data.begin(), data.end());
        put32(m_out, crc32(m_out.data() + start, m_out.size() - start, 0));
    }

    // Bits go out least significant first; Huffman codes most significant first.
    struct Bits {
        std::vector<std::uint8_t> bytes;
        unsigned used = 0;
        void put(std::uint32_t value, int n)
        {
            for (int i = 0; i < n; ++i) {
                if (used % 8 == 0)
                    bytes.push_back(0);
                bytes.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << (used % 8));
                ++used;
            }
        }
        void code(std::uint32_t value, int n)
        {
            for (int i = n - 1; i >= 0; --i)
                put((value >> i) & 1u, 1);
        }
    };

    // The zlib stream of n zero bytes in one block of fixed Huffman codes.
    static std::vector<std::uint8_t> zlibOfZeros(std::uint64_t n)
    {
        Bits bits;
        bits.bytes = {0x78, 0x01};
        bits.used = 16;
        bits.put(1, 1);     // the last block
        bits.put(1, 2);     // fixed codes
        bits.code(0x30, 8); // literal 0
        std::uint64_t left = n - 1;
        for (; left >= 258; left -= 258) {
            bits.code(0xC5, 8); // length 258 (code 285)
            bits.code(0, 5);    // distance 1
        }
        for (; left > 0; --left)
            bits.code(0x30, 8);
        bits.code(0, 7); // end of block
        const std::uint32_t adler = static_cast<std::uint32_t>((n % 65521) << 16) | 1u;
        put32(bits.bytes, adler);
        return bits.bytes;
    }

    std::vector<std::uint8_t> m_out;
};

} // namespace tavrel::test
