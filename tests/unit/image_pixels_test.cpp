#include "image/ImageDataFile.h"
#include "image/PixelFormat.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace tavrel {
namespace {

namespace fs = std::filesystem;

struct PixelCase {
    Rgb colour;
    int depth;
    Bytes wire;
};

class PixelEncoding : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelEncoding, OnePixelGoesOutAsTheModuleExpects)
{
    const PixelCase c = GetParam();
    EXPECT_EQ(pixelStream(RgbImage(1, 1, c.colour), c.depth), c.wire);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PixelEncoding,
    ::testing::Values(
        PixelCase{{255, 0, 0}, 16, {0x00, 0xF8}}, PixelCase{{0, 255, 0}, 16, {0xE0, 0x07}},
        PixelCase{{0, 0, 255}, 16, {0x1F, 0x00}}, PixelCase{{255, 255, 255}, 16, {0xFF, 0xFF}},
        PixelCase{{128, 128, 128}, 16, {0x10, 0x84}}, PixelCase{{255, 128, 0}, 16, {0x00, 0xFC}},
        PixelCase{{7, 3, 7}, 16, {0x00, 0x00}}, // low bits dropped, not rounded
        PixelCase{{255, 128, 0}, 24, {0xFF, 0x80, 0x00}}, PixelCase{{1, 2, 3}, 24, {1, 2, 3}}));

TEST(PixelStream, RowsTopFirstEachLeftToRight)
{
    RgbImage img(2, 2);
    img.setPixel(0, 0, {1, 2, 3});
    img.setPixel(1, 0, {4, 5, 6});
    img.setPixel(0, 1, {7, 8, 9});
    img.setPixel(1, 1, {10, 11, 12});
    EXPECT_EQ(pixelStream(img, 24), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ImageDataFile, HeaderThenPixels)
{
    const RgbImage orange(1, 1, {255, 128, 0});
    EXPECT_EQ(imageDataFile(orange, 24), (Bytes{0x01, 0x00, 0x01, 0x00, 0x18, 0xFF, 0x80, 0x00}));
    EXPECT_EQ(imageDataFile(orange, 16), (Bytes{0x01, 0x00, 0x01, 0x00, 0x10, 0x00, 0xFC}));

    const Bytes full = imageDataFile(RgbImage(320, 240, {9, 9, 9}), 16);
    ASSERT_EQ(full.size(), 153605u);
    EXPECT_EQ(Bytes(full.begin(), full.begin() + 5), (Bytes{0x40, 0x01, 0xF0, 0x00, 0x10}));
    EXPECT_EQ(imageDataFile(RgbImage(320, 240), 24).size(), 230405u);
}

TEST(ImageDataFile, SavedWholeAndLeavesNothingOnFailure)
{
    const fs::path dir = fs::temp_directory_path() / ("tavrel_dat_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const RgbImage img(3, 2, {255, 128, 0});
    const std::string path = (dir / "pic.dat").string();

    ASSERT_TRUE(writeImageDataFile(path, img, 24).ok());
    EXPECT_EQ(readWholeFile(path, 1000), imageDataFile(img, 24));

    // A file the user may not write is refused and stays as it was.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (::geteuid() != 0) {
        EXPECT_EQ(writeImageDataFile(path, img, 16).error, SaveError::Open);
        EXPECT_EQ(readWholeFile(path, 1000), imageDataFile(img, 24));
    }
    fs::permissions(path, fs::perms::owner_all);

    // A link is followed: the file it names gets the bytes, the link stays a link.
    const fs::path link = dir / "link.dat";
    fs::create_symlink(path, link);
    ASSERT_TRUE(writeImageDataFile(link.string(), img, 16).ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readWholeFile(path, 1000), imageDataFile(img, 16));

    EXPECT_EQ(writeImageDataFile((dir / "no" / "pic.dat").string(), img, 16).error,
              SaveError::Open);
    EXPECT_EQ(writeImageDataFile(dir.string(), img, 16).error, SaveError::Open) << "a folder";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "no temporary file left behind";
    fs::remove_all(dir);
}

TEST(ImageDataFile, AWriteThatFailsPartWayLeavesTheOldFileAndNoPiece)
{
    const fs::path dir =
        fs::temp_directory_path() / ("tavrel_datfull_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "pic.dat").string();
    const RgbImage small(1, 1, {1, 2, 3});
    ASSERT_TRUE(writeImageDataFile(path, small, 24).ok());

    // The file size limit makes the write of a full picture fail part way.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const SaveResult r = writeImageDataFile(path, RgbImage(320, 240), 24);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(r.error, SaveError::Write);
    EXPECT_FALSE(r.cause.empty());
    EXPECT_EQ(readWholeFile(path, 1000), imageDataFile(small, 24));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

} // namespace
} // namespace tavrel
