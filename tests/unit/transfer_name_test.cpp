// The whole-file transfers' 8 + 3 name rule.

#include "commands/transfer/TransferName.h"
#include "files/LocalFile.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

TEST(TransferName, EightPlusThreeCountedPartByPart)
{
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"ABCDEFGH.TXT", true},
        {"ABCDEFGHI.TXT", false},
        {"NOTES.HTML", false},
        {"report_2009.txt", false},
        {"README", true},
        {"ABCDEFGH", true},
        {"ABCDEFGHI", false},
        {"A.B.C", true},        // split at the last dot: "A.B" and "C"
        {"AB.CDEFG.TXT", true}, // "AB.CDEFG": 8 characters with its dot
        {"ABC.DEFGH.TXT", false},
        {"X.", true},
        {".profile", false},
        {"\u00e9t\u00e9.txt", true}, // accented letters are one character each
        {"/some/very_long_folder_name/LOG.TXT", true},
        {"\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc.TXT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTransferName(fileNameOf(c.path)), c.accepted) << c.path;
}

TEST(TransferName, TheNameIsTheLastPartOfThePath)
{
    EXPECT_EQ(fileNameOf("/tmp/x/LOG.TXT"), "LOG.TXT");
    EXPECT_EQ(fileNameOf("LOG.TXT"), "LOG.TXT");
    EXPECT_EQ(fileNameOf("/tmp/\u00e9.txt"), "\u00e9.txt");
}

} // namespace
} // namespace tavrel::test
