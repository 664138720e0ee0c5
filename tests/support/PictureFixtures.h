#pragma once

#include "image/Bmp.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::test {

// Small picture files in tests/data/pictures and the pixel bytes the module
// must receive for each, whether the window or tavrel-cli sends them.
struct PictureFixture {
    const char* file;
    int width;
    int height;
    std::vector<std::uint8_t> sent16; // 5-6-5, low byte first
    std::vector<std::uint8_t> sent24; // red, green, blue
};

inline std::string picturePath(const std::string& file)
{
    return std::string(TAVREL_TEST_DATA) + "/pictures/" + file;
}

inline const std::vector<PictureFixture>& pictureFixtures()
{
    static const std::vector<PictureFixture> fixtures = {
        // White in the 5-5-5 layout save-bmp writes: 31 widens to 255, not 248.
        {"white-555.bmp", 1, 1, {0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
        // 5-6-5 with masks: 16 of 31 widens to 132, 32 of 63 to 130; then white.
        {"half-565.bmp", 2, 1, {0x10, 0x84, 0xFF, 0xFF}, {132, 130, 132, 255, 255, 255}},
        {"colours.png", 2, 1, {0x00, 0xF8, 0x1F, 0x04}, {255, 0, 0, 0, 128, 255}},
    };
    return fixtures;
}

// Headers that claim 10001 x 10000 pixels, one more row of 10001 than 100
// megapixels allow; neither carries its pixels.
inline const std::vector<const char*>& tooLargePictures()
{
    static const std::vector<const char*> files = {"huge.bmp", "huge.png"};
    return files;
}

inline const char* const kTooLargeMessage =
    "The picture is 10001 x 10000 pixels; pictures of up to 100 megapixels can be loaded.";

// Bitmaps that are not whole, by file name: a 320 x 240 picture at 16 and 24
// bits cut to 5,000 bytes and cut by its last byte, and 70-byte files whose
// headers declare 10000 x 10000 pixels, plain (the console's own reader) and
// run-length coded (a kind left to another decoder). Each must be refused
// with "File not found or invalid format", nothing filled in.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>> brokenBitmaps()
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    RgbImage white(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            white.setPixel(x, y, {255, 255, 255});
    for (const int depth : {16, 24}) {
        const Bytes whole = encodeBmp(white, depth);
        for (const std::size_t cut : {std::size_t{5000}, whole.size() - 1})
            files.emplace_back("cut" + std::to_string(depth) + "-" + std::to_string(cut) + ".bmp",
                               Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    }
    for (const std::uint32_t compression : {0u, 1u}) {
        Bytes lying = encodeBmp(RgbImage(1, 1), 24);
        lying.resize(70, 0);
        const auto put32 = [&lying](std::size_t at, std::uint32_t v) {
            for (std::size_t i = 0; i < 4; ++i)
                lying[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put32(18, 10000); // width
        put32(22, 10000); // height
        put32(30, compression);
        if (compression == 1)
            lying[28] = 8; // run-length coding of 8 bits a pixel
        files.emplace_back("lying" + std::to_string(compression) + ".bmp", lying);
    }
    return files;
}

} // namespace tavrel::test
