// The card's listing as files: the text View Directory collects, parsed into
// names and sizes, or refused so that the window shows it as text.

#include "commands/sd/CardListing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrel::test {
namespace {

using Files = std::vector<CardFile>;

// A row gives parseListing a text and compares the whole optional. An empty list (a card without
// files) and nullopt (text that is no listing) are therefore different results, and the order of
// the files counts.
struct ListingCase {
    const char* what;
    std::string text;
    std::optional<Files> files; // nullopt: not parseable
};

// One bad line refuses the whole text, even with a good line after it, as in the header row.
// 4294967296 is 2 to the power 32, so a size needs more than 32 bits; the 21-digit size does not
// fit 64 bits and is refused, not wrapped.
const std::vector<ListingCase> kCases = {
    {"empty card", "", Files{}},
    {"blank lines only", "\r\n  \r\n", Files{}},
    {"one file", "A.TXT                10\r\n", Files{{"A.TXT", 10}}},
    {"no line end after the last", "A.TXT 10", Files{{"A.TXT", 10}}},
    {"many, in the module's order",
     "LOGO.BMP         230454\r\nPROG.BIN              7\r\nREADME                0\r\n",
     Files{{"LOGO.BMP", 230454}, {"PROG.BIN", 7}, {"README", 0}}},
    {"long names", "A VERY LONG NAME.TEXT 12\r\nreport_2009.txt 4294967296\r\n",
     Files{{"A VERY LONG NAME.TEXT", 12}, {"report_2009.txt", 4294967296ull}}},
    {"odd spacing: tabs, leading blanks, bare LF, trailing blanks",
     "  A.TXT\t\t5  \n\tB.BMP 6\t\r\n\r\n", Files{{"A.TXT", 5}, {"B.BMP", 6}}},
    {"a header line", "Directory of SD:\r\nA.TXT 10\r\n", std::nullopt},
    {"a name without a size", "A.TXT\r\n", std::nullopt},
    {"a size without a name", "   42\r\n", std::nullopt},
    {"a size glued to the name", "A.TXT10\r\n", std::nullopt},
    {"a size with a unit", "A.TXT 10 KB\r\n", std::nullopt},
    {"a size beyond 64 bits", "A.TXT 123456789012345678901\r\n", std::nullopt},
};

TEST(CardListingTest, ListingsParseIntoFilesOrAreRefusedWhole)
{
    for (const ListingCase& c : kCases)
        EXPECT_EQ(parseListing(c.text), c.files) << c.what;
}

TEST(CardListingTest, NamesAreFoundWhateverTheirCase)
{
    const Files files{{"Shot.bmp", 1}, {"A.TXT", 2}};
    // Stops the test on null, since the next line dereferences the same lookup.
    ASSERT_NE(findCardFile(files, "SHOT.BMP"), nullptr);
    EXPECT_EQ(findCardFile(files, "SHOT.BMP")->size, 1u);
    // The start of a stored name is no match; the whole name must agree.
    EXPECT_EQ(findCardFile(files, "SHOT.BM"), nullptr);
}

TEST(CardListingTest, OnlyPlainTransferNamesAreFetchedIntoAFolder)
{
    // An empty refusal means the name may be fetched. LONGNAME1 has nine characters before the
    // dot, one more than an 8.3 name allows.
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"A.TXT", ""},
        {"README", ""},
        {"../A.TXT", "a card name has no folder"},
        {"SUB/A.TXT", "a card name has no folder"},
        {"..", "a card name has no folder"},
        {"", "a card name has no folder"},
        {"LONGNAME1.TXT", "Long file names are not supported!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fetchRefusal(c.name), c.refusal) << c.name;
}

} // namespace
} // namespace tavrel::test
