// Where the link to the emulator lives on Windows: the user's lasting place
// in the local application data folder, fresh places in the temporary folder,
// and the lock that keeps two clients from starting two emulators.
#include "emulatorlink/LinkPlace.h"

#include "files/WidePath.h"

#include <gtest/gtest.h>

#include <windows.h>
// After windows.h:
#include <shlobj.h>

namespace tavrel::test {
namespace {

bool isFolder(const std::string& path)
{
    const DWORD a = ::GetFileAttributesW(wideFromUtf8(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string localAppData()
{
    wchar_t* path = nullptr;
    std::string folder;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path) == S_OK)
        folder = utf8FromWide(path);
    ::CoTaskMemFree(path);
    return folder;
}

TEST(LinkPlaceWin, theUsersPlaceIsAFolderOfItsOwnInLocalAppData)
{
    std::string error;
    const std::optional<LinkPlace> place = LinkPlace::forUser(error);
    ASSERT_TRUE(place) << error;
    EXPECT_EQ(place->folder, localAppData() + "\\Tavrel");
    EXPECT_EQ(place->address, place->folder + "\\emulator");
    EXPECT_TRUE(isFolder(place->folder));
    // Asked again, the same place: it is found, not made anew.
    const std::optional<LinkPlace> again = LinkPlace::forUser(error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->address, place->address);
}

TEST(LinkPlaceWin, freshPlacesAreNewFoldersThatRemoveTakesAway)
{
    std::string error;
    const std::optional<LinkPlace> a = LinkPlace::fresh(error);
    const std::optional<LinkPlace> b = LinkPlace::fresh(error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_NE(a->folder, b->folder);
    EXPECT_EQ(a->address, a->folder + "\\emulator");
    HANDLE f = ::CreateFileW(wideFromUtf8(a->address).c_str(), GENERIC_WRITE, 0, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    ::CloseHandle(f);
    a->remove();
    b->remove();
    EXPECT_FALSE(isFolder(a->folder));
    EXPECT_FALSE(isFolder(b->folder));
}

TEST(StartLockWin, aSecondTakerIsKeptOutUntilTheFirstLetsGo)
{
    std::string error;
    const std::optional<LinkPlace> place = LinkPlace::fresh(error);
    ASSERT_TRUE(place) << error;
    {
        std::unique_ptr<StartLock> first = StartLock::take(place->folder, 0);
        ASSERT_TRUE(first);
        EXPECT_FALSE(StartLock::take(place->folder, 0));
        first.reset();
        EXPECT_TRUE(StartLock::take(place->folder, 0));
    }
    place->remove();
}

} // namespace
} // namespace tavrel::test
