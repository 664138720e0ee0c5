/*
 * Drives the module's card commands with raw packets and checks both the answer bytes and what is
 * left in the card folder. Small builders assemble the packets, ModuleHarness takes them through
 * send, and h.folder reaches the files behind the card directly. Reading, writing and closing
 * depend on a file opened by an earlier packet, so the order of sends within a test matters. A
 * plain command answers a single 6 or 15; a read puts a count and data in front, and the directory
 * ends with 0 instead.
 */
#include "ModuleHarness.h"

#include "TestPlatform.h"
#include "image/Bmp.h"

#include <gmock/gmock.h>

namespace tavrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Whole vectors rather than single bytes, so a comparison also fails when further bytes follow the
// 6 or 15.
const Bytes kAck = {6};
const Bytes kNak = {15};

Bytes openWrite(const std::string& n)
{
    return withName({126, 83, 87}, n);
}
Bytes openRead(const std::string& n)
{
    return withName({126, 83, 82}, n);
}
Bytes erase(const std::string& n)
{
    return withName({126, 83, 69}, n);
}
Bytes runProgram(const std::string& n)
{
    return withName({126, 83, 88}, n);
}
Bytes printScreen(const std::string& n)
{
    return withName({126, 83, 80}, n);
}
Bytes showBitmap(int x, int y, const std::string& n)
{
    Bytes b = {126, 83, 66};
    put16(b, x);
    put16(b, y);
    return withName(b, n);
}
// The length travels in one byte ahead of the data, so s may hold at most 255 characters. With 256
// the count would go out as 0 and the data would still follow.
Bytes writeData(const std::string& s)
{
    Bytes b = {126, 83, 119, static_cast<std::uint8_t>(s.size())};
    for (char c : s)
        b.push_back(static_cast<std::uint8_t>(c));
    return b;
}
// Neither packet names a file: close acts on the one opened before, and the directory covers the
// whole card.
const Bytes kClose = {126, 83, 67};
const Bytes kDirectory = {126, 83, 68};

// Five bytes are read back by asking for 3, 10 and 10. Each answer starts with the count really
// delivered, so with 2 bytes left a request for 10 gives 2, and at the end of the file a count of
// 0 still ends in 6.
TEST(Card, WriteThenReadBackInPieces)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(openWrite("A.TXT")), kAck);
    EXPECT_EQ(h.send(writeData("hello")), kAck);
    EXPECT_EQ(h.send(kClose), kAck);
    EXPECT_EQ(CardFolder::read(h.folder.card() / "A.TXT"), Bytes({'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(h.send(openRead("a.txt")), kAck);
    EXPECT_THAT(h.send({126, 83, 114, 3}), ElementsAre(3, 'h', 'e', 'l', 6));
    EXPECT_THAT(h.send({126, 83, 114, 10}), ElementsAre(2, 'l', 'o', 6));
    EXPECT_THAT(h.send({126, 83, 114, 10}), ElementsAre(0, 6));
    EXPECT_EQ(h.send(kClose), kAck);
}

// A refused read keeps the shape of a good one: a count of 0, then 15.
TEST(Card, CommandsWithoutAnOpenFileAreRefused)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(kClose), kNak);
    EXPECT_THAT(h.send({126, 83, 114, 5}), ElementsAre(0, 15));
    EXPECT_EQ(h.send(writeData("x")), kNak);
    EXPECT_EQ(h.send(openRead("NONE.TXT")), kNak);
    h.folder.put("R.TXT", {1});
    h.send(openRead("R.TXT"));
    EXPECT_EQ(h.send(writeData("x")), kNak); // open for reading only
}

// Three old bytes give way to one, so leftovers of the longer file would show. The stored spelling
// Data.Txt is kept although the packet says DATA.TXT.
TEST(Card, OpeningForWritingReplacesTheFileOfTheSameNameInAnyCase)
{
    ModuleHarness h;
    h.folder.put("Data.Txt", {1, 2, 3});
    EXPECT_EQ(h.send(openWrite("DATA.TXT")), kAck);
    EXPECT_EQ(h.send(writeData("z")), kAck);
    EXPECT_EQ(h.send(kClose), kAck);
    EXPECT_EQ(CardFolder::read(h.folder.card() / "Data.Txt"), Bytes({'z'}));
    std::vector<std::string> names; // as stored, whether the file system minds case or not
    for (const auto& e : std::filesystem::directory_iterator(h.folder.card()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Data.Txt"});
}

TEST(Card, EraseRemovesTheFileOnce)
{
    ModuleHarness h;
    h.folder.put("OLD.TXT", {1});
    EXPECT_EQ(h.send(erase("old.txt")), kAck);
    EXPECT_FALSE(std::filesystem::exists(h.folder.card() / "OLD.TXT"));
    EXPECT_EQ(h.send(erase("OLD.TXT")), kNak);
}

// B is created before A, yet A must be listed first. The name of 18 characters and the subfolder
// are left out, and the sizes 5 and 1234 end in the same column.
TEST(Card, DirectoryIsOneLinePerFileEndedByZeroWithoutStatus)
{
    ModuleHarness h;
    h.folder.put("B.BMP", Bytes(1234, 0));
    h.folder.put("A.TXT", Bytes(5, 0));
    h.folder.put("LONGER-THAN-12.TXT", {1});
    std::filesystem::create_directory(h.folder.card() / "SUB");
    const Bytes answer = h.send(kDirectory);
    // Both back() and end() - 1 need at least one byte, so an empty answer has to stop the test
    // here.
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.back(), 0);
    const std::string listing(answer.begin(), answer.end() - 1);
    EXPECT_EQ(listing, "A.TXT                 5\r\nB.BMP              1234\r\n");
}

TEST(Card, EmptyCardListsNothing)
{
    ModuleHarness h;
    EXPECT_THAT(h.send(kDirectory), ElementsAre(0));
}

struct Confinement {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    std::string cardName;
};

class CardNames : public ::testing::TestWithParam<Confinement> {};

// Every command that takes a name refuses one that could leave the card, and
// nothing anywhere changes.
TEST_P(CardNames, AreRefusedByEveryCommandAndNothingIsTouched)
{
    ModuleHarness h;
    // Lies outside the card, so a name that escaped would find something to read, overwrite or
    // erase.
    CardFolder::write(h.folder.root() / "x.txt", {'s', 'e', 'c', 'r', 'e', 't'});
    h.folder.put("IN.TXT", {1});
    std::filesystem::create_directory(h.folder.card() / "SUBDIR");
    const auto before = h.folder.everything();
    const std::string& n = GetParam().cardName;
    // Four more bytes follow the name in this packet. They must not cause a second answer: one 15
    // stands for the whole packet.
    Bytes send = withName({126, 83, 83}, n);
    send.insert(send.end(), {1, 0, 0, 0});
    // For a name that is not on the card, reading or erasing would fail anyway. With openWrite and
    // printScreen, which create files, the refusal has to come from the name itself.
    const Bytes commands[] = {openWrite(n),
                              openRead(n),
                              erase(n),
                              runProgram(n),
                              printScreen(n),
                              showBitmap(0, 0, n),
                              withName({126, 83, 70}, n),
                              send};
    // c[2] is the operation byte; as an int it prints as a number and shows which command failed.
    for (const Bytes& c : commands)
        EXPECT_EQ(h.send(c), kNak) << int(c[2]);
    EXPECT_EQ(h.folder.everything(), before);
    EXPECT_EQ(CardFolder::read(h.folder.root() / "x.txt"), Bytes({'s', 'e', 'c', 'r', 'e', 't'}));
}

// Some of these could not leave the card and are refused all the same: A..TXT merely contains two
// dots, and ABCDEFGHI.TXT is too long with 13 characters. SUBDIR relies on the folder that the
// test body creates. A backslash is an ordinary file name character on Linux, so there it has to
// be rejected explicitly.
INSTANTIATE_TEST_SUITE_P(
    Card, CardNames,
    ::testing::Values(Confinement{"parent", "../x.txt"}, Confinement{"dotDot", ".."},
                      Confinement{"dot", "."}, Confinement{"dotsInside", "A..TXT"},
                      Confinement{"slash", "sub/x.txt"}, Confinement{"rootSlash", "/x.txt"},
                      Confinement{"backslash", "..\\x.txt"}, Confinement{"drive", "C:X.TXT"},
                      Confinement{"control", "A\x01.TXT"}, Confinement{"tab", "A\t.TXT"},
                      Confinement{"delete", "A\x7f.TXT"}, Confinement{"empty", ""},
                      Confinement{"thirteen", "ABCDEFGHI.TXT"}, Confinement{"folder", "SUBDIR"},
                      Confinement{"oneBlank", " "}, Confinement{"blankInside", "A B.TXT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Card, LinksLeadingOutOfTheCardAreNotFollowed)
{
    if (tavrel::test::onWindows())
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    ModuleHarness h;
    CardFolder::write(h.folder.root() / "secret.txt", {'s'});
    // A relative target is resolved from the folder that holds the link, so this one leads to the
    // file above the card.
    std::filesystem::create_symlink("../secret.txt", h.folder.card() / "LINK.TXT");
    std::filesystem::create_symlink(h.folder.root(), h.folder.card() / "ROOT");
    EXPECT_EQ(h.send(openRead("LINK.TXT")), kNak);
    EXPECT_EQ(h.send(openWrite("LINK.TXT")), kNak);
    EXPECT_EQ(h.send(erase("LINK.TXT")), kNak);
    EXPECT_EQ(h.send(printScreen("LINK.TXT")), kNak);
    EXPECT_EQ(h.send(withName({126, 83, 70}, "link.txt")), kNak);
    // The link is stored as ROOT. It has to be found regardless of case, or a new file called root
    // could be created beside it.
    EXPECT_EQ(h.send(openWrite("root")), kNak);
    EXPECT_THAT(h.send(kDirectory), ElementsAre(0));
    EXPECT_EQ(CardFolder::read(h.folder.root() / "secret.txt"), Bytes({'s'}));
    // Neither the erase nor the open for writing may have removed the link or put a plain file in
    // its place.
    EXPECT_TRUE(std::filesystem::is_symlink(h.folder.card() / "LINK.TXT"));
}

TEST(Card, LinksInsideTheCardAreFollowed)
{
    if (tavrel::test::onWindows())
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    ModuleHarness h;
    h.folder.put("A.TXT", {'a'});
    std::filesystem::create_symlink("A.TXT", h.folder.card() / "ALIAS.TXT");
    EXPECT_EQ(h.send(openRead("ALIAS.TXT")), kAck);
    EXPECT_THAT(h.send({126, 83, 114, 5}), ElementsAre(1, 'a', 6));
}

// The 2 x 2 picture at 318, 238 exactly fills the bottom right corner with one red and three white
// pixels, and litCount counts only the white ones. At -1, -1 just the picture's pixel 1, 1
// remains, which lands on 0, 0.
TEST(Card, ShowBitmapDrawsSixteenAndTwentyFourBitFilesClipped)
{
    for (int depth : {16, 24}) {
        ModuleHarness h;
        RgbImage picture(2, 2, {255, 255, 255});
        picture.setPixel(0, 0, {255, 0, 0});
        h.folder.put("PIC.BMP", encodeBmp(picture, depth));
        EXPECT_EQ(h.send(showBitmap(318, 238, "pic.bmp")), kAck);
        EXPECT_EQ(h.module.screen().pixel(318, 238), 0xF800) << depth;
        EXPECT_TRUE(h.lit(319, 239));
        EXPECT_EQ(h.litCount(), 3);
        EXPECT_EQ(h.send(showBitmap(-1, -1, "PIC.BMP")), kAck);
        EXPECT_TRUE(h.lit(0, 0));
    }
}

// A sound 1 x 1 bitmap of 32 bits a pixel, white.
Bytes thirtyTwoBitBitmap()
{
    Bytes b = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header
               40,  0,   0,  0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 32, 0, 0, 0, 0, 0,
               4,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0};
    // These four bytes for the single pixel bring the vector to 58 bytes, the size given after
    // 'B', 'M'; the two must change together.
    b.insert(b.end(), {255, 255, 255, 0});
    return b;
}

TEST(Card, ShowBitmapRefusesMissingBrokenAndOtherDepthFiles)
{
    ModuleHarness h;
    h.folder.put("BAD.BMP", {'B', 'M', 1, 2, 3});
    h.folder.put("DEEP.BMP", thirtyTwoBitBitmap());
    // Shows that the bitmap itself can be decoded, so the refusal of DEEP.BMP below is due to its
    // depth and not to a broken header.
    ASSERT_TRUE(decodeBmp(thirtyTwoBitBitmap()));
    EXPECT_EQ(h.send(showBitmap(0, 0, "NONE.BMP")), kNak);
    EXPECT_EQ(h.send(showBitmap(0, 0, "BAD.BMP")), kNak);
    EXPECT_EQ(h.send(showBitmap(0, 0, "DEEP.BMP")), kNak);
    EXPECT_EQ(h.litCount(), 0);
}

TEST(Card, PrintScreenSavesATwentyFourBitBitmapOfTheScreen)
{
    ModuleHarness h;
    h.send({126, 71, 70, 255, 0, 0});
    h.send({126, 68, 83, 10, 0, 20, 0});
    EXPECT_EQ(h.send(printScreen("SCREEN.BMP")), kAck);
    const Bytes file = CardFolder::read(h.folder.card() / "SCREEN.BMP");
    // Keeps the index 28 below in range and shows that something follows the 54 header bytes.
    ASSERT_GT(file.size(), 54u);
    EXPECT_EQ(file[28], 24); // bits a pixel
    const auto picture = decodeBmp(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 240);
    EXPECT_EQ(picture->pixel(10, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(picture->pixel(11, 20), (Rgb{0, 0, 0}));
    EXPECT_THAT(h.send(kDirectory), ::testing::Not(IsEmpty()));
}

// The packets inside the file would each be answered if the host sent them, among them a pin read,
// device information and an unknown group. Replayed from the card they stay silent, and the host
// gets one 6 for the whole run.
TEST(Card, RunProgramReplaysTheFilesPacketsAndAnswersOnce)
{
    ModuleHarness h;
    Bytes program = {126, 71, 69, 126, 68, 83, 1, 0, 2, 0, 126, 65, 71, 126, 71, 73, 0, 126, 90};
    // An image of 1 x 1 at 5, 5 with its two pixel bytes, so a replayed stream must also find its
    // data in the file.
    program.insert(program.end(), {126, 68, 73, 5, 0, 5, 0, 1, 0, 1, 0, 16, 255, 255});
    // The program names itself. The run must still come to an end and must not add an answer.
    const Bytes nested = runProgram("PROG.BIN");
    program.insert(program.end(), nested.begin(), nested.end());
    const Bytes transfer = withName({126, 83, 70}, "PROG.BIN");
    program.insert(program.end(), transfer.begin(), transfer.end());
    program.insert(program.end(), {126, 68, 83, 3}); // cut short at the end of the file
    h.folder.put("PROG.BIN", program);
    EXPECT_EQ(h.send(runProgram("prog.bin")), kAck);
    EXPECT_TRUE(h.lit(1, 2));
    EXPECT_TRUE(h.lit(5, 5));
    EXPECT_EQ(h.litCount(), 2);
    EXPECT_EQ(h.send({126, 68, 83, 7, 0, 7, 0}), kAck);
    EXPECT_EQ(h.send(runProgram("NONE.BIN")), kNak);
}

} // namespace
} // namespace tavrel::test
