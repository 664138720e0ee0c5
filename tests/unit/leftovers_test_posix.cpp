// What a run killed with SIGKILL leaves behind is removed by the next run:
// only this user's, only the names those runs make, never one in use.
#include "emulatorlink/LinkPlace.h"
#include "files/ReplacingFile.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// Sets the file's times to two minutes ago, as a leftover of an earlier run.
void age(const fs::path& path)
{
    const timespec past{std::time(nullptr) - 120, 0};
    const timespec times[2] = {past, past};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(Leftovers, TemporaryFilesOfAKilledSaveGoAtTheNextSaveOfThatTarget)
{
    const ScratchFolder folder;
    const fs::path killed = folder.put(".T.TXT.part123456", "");   // a killed run's
    const fs::path partly = folder.put(".T.TXT.part42", "half");   // one killed later on
    const fs::path other = folder.put(".U.TXT.part123456", "");    // another target's
    const fs::path notOurs = folder.put(".T.TXT.partial", "");     // not that pattern
    const fs::path tooLong = folder.put(".T.TXT.part1234567", ""); // not that pattern
    ReplacingFile live(folder.file("T.TXT"));                      // a run still writing it
    ASSERT_TRUE(live.ready());

    ReplacingFile next(folder.file("T.TXT"));
    ASSERT_TRUE(next.ready()) << next.cause();
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(partly));
    EXPECT_TRUE(fs::exists(live.temporaryPath())); // in use: it stays
    for (const fs::path& kept : {other, notOurs, tooLong})
        EXPECT_TRUE(fs::exists(kept)) << kept;
}

class FreshPlaces : public testing::Test {
protected:
    void SetUp() override
    {
        const char* was = std::getenv("XDG_RUNTIME_DIR");
        m_saved = was ? was : "";
        m_hadOne = was != nullptr;
        ::chmod(m_root.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_root.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadOne)
            ::setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    fs::path folder(const std::string& name, mode_t mode, bool old)
    {
        const fs::path path = m_root.path() / name;
        ::mkdir(path.c_str(), mode);
        ::chmod(path.c_str(), mode);
        if (old)
            age(path);
        return path;
    }

    ScratchFolder m_root;
    std::string m_saved;
    bool m_hadOne = false;
};

TEST_F(FreshPlaces, EmptyFoldersOfKilledRunsGoAtTheNextFreshPlace)
{
    const fs::path killed = folder("tavrel-new-aB3xY9", 0700, true);
    const fs::path starting = folder("tavrel-new-Qw12er", 0700, false); // its emulator starts
    const fs::path busy = folder("tavrel-new-Zz99zz", 0700, true);
    std::ofstream(busy / "emulator") << "";
    age(busy);
    const fs::path open = folder("tavrel-new-Op3n00", 0755, true);    // not a private one
    const fs::path other = folder("tavrel-newer-abcdef", 0700, true); // not that pattern

    std::string error;
    const std::optional<LinkPlace> place = LinkPlace::fresh(error);
    ASSERT_TRUE(place) << error;
    EXPECT_FALSE(fs::exists(killed));
    for (const fs::path& kept : {starting, busy, open, other})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(fs::exists(place->folder));
    place->remove();
}

} // namespace
} // namespace tavrel::test
