// Saving the image data file where POSIX decides the outcome: permissions,
// symbolic links and the file size limit.
#include "image/ImageDataFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <unistd.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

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
} // namespace tavrel::test
