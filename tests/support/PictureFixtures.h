#pragma once

#include <cstdint>
#include <string>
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

} // namespace tavrel::test
