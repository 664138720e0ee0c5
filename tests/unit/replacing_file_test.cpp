// Saving PC files, on every platform: the exclusive create of the temporary
// file, the one-step replace, and names beyond ASCII handed over as UTF-8.
#include "files/AtomicFile.h"
#include "files/LocalFile.h"
#include "files/ReplacingFile.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// u8string() gives char8_t text in C++20, which does not convert to std::string; copying it unit
// by unit keeps the UTF-8 bytes as they are.
std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(LocalFile, ANewFileIsNeverOneThatIsAlreadyThere)
{
    const test::ScratchFolder folder;
    const fs::path existing = folder.put("taken.bin", "old");
    // Cleared first, so that EEXIST can only come from the call below.
    errno = 0;
    EXPECT_FALSE(createNewLocal(existing));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(folder.read("taken.bin"), "old") << "the existing file is untouched";

    FileHandle fresh = createNewLocal(folder.path() / "fresh.bin");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(std::fwrite("new", 1, 3, fresh.get()), 3u);
    // Releasing the handle closes the file and flushes what fwrite buffered; reading it back
    // earlier could find it empty.
    fresh.reset();
    EXPECT_EQ(folder.read("fresh.bin"), "new");
}

struct NameCase {
    const char* what;
    std::string utf8Name;
};

class SavedNames : public testing::TestWithParam<NameCase> {};

// Saves twice under one name. The second content is shorter on purpose: overwriting in place
// without cutting the file would leave 4, 5, 3 instead of 4, 5.
TEST_P(SavedNames, ReplaceAnExistingFileWholeAndLeaveNothingElse)
{
    const test::ScratchFolder folder;
    const std::string path = utf8Of(folder.path() / localPath(GetParam().utf8Name));
    ASSERT_TRUE(saveFileAtomically(path, Bytes{1, 2, 3}).ok());
    ASSERT_TRUE(saveFileAtomically(path, Bytes{4, 5}).ok()) << "an existing file is replaced";
    EXPECT_EQ(readWholeFile(path, 100), (Bytes{4, 5}));
    ASSERT_EQ(folder.names().size(), 1u) << "no temporary file left behind";
    EXPECT_TRUE(fs::exists(folder.path() / localPath(GetParam().utf8Name)))
        << "the system sees the name that was given";
}

// The names beyond ASCII are spelled as UTF-8 bytes, so they do not depend on the encoding in
// which the compiler reads this source.
INSTANTIATE_TEST_SUITE_P(Names, SavedNames,
                         testing::Values(NameCase{"ascii", "picture.dat"},
                                         NameCase{"latin", "Bild-gr\xC3\xBC\xC3\x9F.dat"},
                                         NameCase{"beyond one code page",
                                                  "\xE7\x94\xBB-\xE2\x82\xAC-\xCE\xA9.dat"}),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so "beyond one code page" becomes
                             // "beyond_one_code_page".
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// The inner block ends the object's life before the last checks, since the removal happens in its
// destructor. Closing the file does not replace the target: "old" is still there afterwards.
TEST(ReplacingFile, ATemporaryFileNeverCommittedIsRemoved)
{
    const test::ScratchFolder folder;
    const std::string target = folder.put("keep.bin", "old");
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.ready()) << file.cause();
        EXPECT_TRUE(file.write(reinterpret_cast<const std::uint8_t*>("new"), 3));
        EXPECT_TRUE(file.close());
        // The two names are the target and the temporary file beside it, which exists until the
        // block ends.
        EXPECT_EQ(folder.names().size(), 2u);
    }
    EXPECT_EQ(folder.read("keep.bin"), "old");
    EXPECT_EQ(folder.names().size(), 1u);
}

} // namespace
} // namespace tavrel::test
