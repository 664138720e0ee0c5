// Save BMP and Save Data: what the person is told, and what lands on disk.
#include "commands/image/SavePicture.h"
#include "files/AtomicFile.h"
#include "files/ReplacingFile.h"
#include "image/Bmp.h"
#include "image/ImageDataFile.h"

#include "RecordingOperator.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

using SaveProcedure = Outcome (*)(const SavePictureParams&, Operator&);

// One save and what must come of it. Both procedures share a signature, so one test body can run
// them through the pointer.
struct SaveCase {
    const char* name;
    SaveProcedure save;
    const char* file; // inside the scratch folder
    Outcome outcome;
    const char* message; // the start of the one message shown; FILE is the full path
};

class SavePicture : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SavePicture, SaysWhatHappened)
{
    const SaveCase c = GetParam();
    ScratchFolder dir;
    const std::string path = (dir.path() / c.file).string();
    RecordingOperator op;
    const RgbImage picture(3, 2, {10, 20, 30});

    EXPECT_EQ(c.save({path, picture, 24}, op), c.outcome);

    std::string expected = c.message;
    const std::size_t at = expected.find("FILE");
    // The scratch folder does not exist yet when the table is built, so the path is put in here.
    // The 4 is the length of FILE.
    if (at != std::string::npos)
        expected = expected.substr(0, at) + path + expected.substr(at + 4);
    ASSERT_EQ(op.events.size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test and the message
    // may go on, for instance with a cause.
    EXPECT_EQ(op.events[0].rfind("message: " + expected, 0), 0u) << op.events[0];
    // Success must leave a readable file, and failure must leave nothing at the path.
    if (c.outcome == Outcome::Done)
        EXPECT_TRUE(readWholeFile(path, 1 << 20));
    else
        EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Exports, SavePicture,
    ::testing::Values(SaveCase{"bmp", saveBmp, "a.bmp", Outcome::Done, "Save to file complete."},
                      SaveCase{"data", saveImageData, "a.dat", Outcome::Done,
                               "Save to file complete."},
                      SaveCase{"bmpNoFolder", saveBmp, "none/a.bmp", Outcome::Failed,
                               "The bitmap could not be saved to FILE.\n"},
                      SaveCase{"dataNoFolder", saveImageData, "none/a.dat", Outcome::Failed,
                               "Failed to open output file."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavePicture, BitmapDepthIs24Or16)
{
    ScratchFolder dir;
    RecordingOperator op;
    const RgbImage picture(2, 2, {255, 0, 0});
    for (int depth : {24, 16, 8}) {
        fs::path file = dir.path() / std::to_string(depth);
        file += ".bmp";
        const std::string path = file.string();
        // Depth 8 is saved too: anything but 24 is expected to come out as a 16-bit bitmap.
        ASSERT_EQ(saveBmp({path, picture, depth}, op), Outcome::Done);
        const auto bytes = readWholeFile(path, 1 << 20);
        // Guards the index below; byte 28 holds the low byte of the bitmap's depth.
        ASSERT_TRUE(bytes && bytes->size() > 29);
        EXPECT_EQ((*bytes)[28], depth == 24 ? 24 : 16) << depth;
    }
}

// The one replacing file behind both: nothing reaches the target before
// commit, and an abandoned file leaves no trace.
TEST(ReplacingFile, TargetChangesOnlyAtCommit)
{
    ScratchFolder dir;
    const std::string target = dir.put("t.bin", "old");
    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    {
        // The inner scope ends the object's life after close but before any commit, which is the
        // abandoned case checked below.
        ReplacingFile file(target);
        ASSERT_TRUE(file.ready());
        ASSERT_TRUE(file.write(bytes, 3));
        ASSERT_TRUE(file.close());
        EXPECT_EQ(dir.read("t.bin"), "old");
    }
    EXPECT_EQ(dir.read("t.bin"), "old") << "never committed";
    // Only t.bin may be left, so the piece written beside it has to be gone once the object is
    // destroyed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    ReplacingFile file(target);
    // The order matters: the bytes are written and the file closed before commit puts it in place,
    // and && stops at the first step that fails.
    ASSERT_TRUE(file.write(bytes, 3) && file.close() && file.commit());
    EXPECT_EQ(dir.read("t.bin"), "new");
    EXPECT_FALSE(file.commit()) << "a second commit has nothing to put in place";

    // A folder is refused on construction, so callers learn of it from ready and cause before they
    // write anything.
    ReplacingFile folder(dir.path().string());
    EXPECT_FALSE(folder.ready());
    EXPECT_EQ(folder.cause(), "it is a folder, not a regular file");
}

} // namespace
} // namespace tavrel::test
