// Get File from SD: the request, the length, the blocks the PC asks for with
// its acknowledgements, the final status, and the PC file that is replaced
// only by a complete transfer.

#include "commands/transfer/FileTransfer.h"

#include "FakePort.h"
#include "RecordingOperator.h"
#include "ScratchFolder.h"
#include "TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

// What the module sends: [0] answers the request (6, the length, the first
// block), [i] answers the PC's i-th acknowledgement (the next block, or the
// final status after the last).
std::vector<Bytes> conversation(const std::string& data)
{
    // The length follows the 6 as four bytes, lowest first: 450 = 1 * 256 + 194 gives 194, 1, 0,
    // 0.
    const auto n = static_cast<std::uint32_t>(data.size());
    std::vector<Bytes> answers = {
        {6, static_cast<std::uint8_t>(n & 255), static_cast<std::uint8_t>((n >> 8) & 255),
         static_cast<std::uint8_t>((n >> 16) & 255), static_cast<std::uint8_t>(n >> 24)}};
    std::size_t at = 0;
    // Runs at least once, so an empty file still yields two answers: the 6 with a zero length, and
    // the final status. For 450 bytes there are four: the header with 200 bytes, then 200, then
    // 50, then the status.
    do {
        const std::size_t block = std::min<std::size_t>(data.size() - at, 200);
        answers.back().insert(answers.back().end(), data.begin() + static_cast<long>(at),
                              data.begin() + static_cast<long>(at + block));
        // Opens the answer to the next acknowledgement. The next turn fills it with a block, and
        // the one left empty at the end becomes the final status.
        answers.push_back({});
        at += block;
    } while (at < data.size());
    answers.back() = {6};
    return answers;
}

// Content that shows up mistakes in handling. 13 and 256 share no factor, so any 256 bytes in a
// row contain every byte value, among them 0, carriage return and line feed, which a text-mode or
// zero-terminated write would damage. Neighbouring blocks differ too, because 200 * 13 leaves 40
// when divided by 256, so a repeated or swapped block would be noticed.
std::string text(std::size_t n)
{
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i * 13 + 1);
    return s;
}

class GetFileTest : public ::testing::Test {
protected:
    // Runs the command against scripted answers: the i-th write triggers answers[i], which starts
    // 5 ms later with 1 ms between bytes. Writes beyond the list are met with silence, which is
    // how a test makes the module stop answering.
    Outcome get(const std::string& pcFile, std::vector<Bytes> answers)
    {
        // The lambda owns its copy of the answers and the write counter; it is mutable because the
        // counter must survive from one write to the next.
        port.respond([answers, i = std::size_t{0}](FakePort& p, const Bytes&) mutable {
            if (i < answers.size())
                p.feed(answers[i], 5, 1);
            ++i;
        });
        CommandContext ctx{port, clock, op};
        return getFileFromSd({pcFile}, ctx);
    }

    ScratchFolder folder;
    // Must stay declared before the port, which is built from a reference to it.
    VirtualClock clock;
    FakePort port{clock};
    RecordingOperator op;
};

// 126, 83, 70, then the characters of LOG.TXT and a closing 0. Only the file name is sent, never
// the folder on the PC.
const Bytes kLogRequest{126, 83, 70, 76, 79, 71, 46, 84, 88, 84, 0};

TEST_F(GetFileTest, BlocksAsAskedEachAcknowledgedThenTheFileTakesItsPlace)
{
    struct Case {
        std::size_t length;
        std::size_t acks;
        Events progress;
    };
    // Progress is cut to whole per cent: 200 of 450 is 44.4 and shows as 44, and 400 of 450 shows
    // as 88. The empty file goes straight to 100.
    const std::vector<Case> cases = {
        {450, 3, {"progress 44", "progress 88", "progress 100"}},
        {400, 2, {"progress 50", "progress 100"}},
        {200, 1, {"progress 100"}},
        {0, 1, {"progress 100"}}, // the loop runs once: nothing read, one 6 sent
    };
    for (const Case& c : cases) {
        // Folder, clock, port and operator are made afresh for each case, because recorded writes
        // and events would otherwise run on from the case before.
        ScratchFolder f;
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        p.respond([answers = conversation(text(c.length)),
                   i = std::size_t{0}](FakePort& fp, const Bytes&) mutable {
            if (i < answers.size())
                fp.feed(answers[i], 5, 1);
            ++i;
        });
        const std::string target = f.put("LOG.TXT", "what was there before");
        CommandContext ctx{p, clk, o};
        EXPECT_EQ(getFileFromSd({target}, ctx), Outcome::Done) << c.length;

        std::vector<Bytes> writes;
        for (const auto& w : p.writes())
            writes.push_back(w.bytes);
        // The request, then one write holding a single 6 for each block. The last 6 is what draws
        // the final status, so 450 bytes take four writes in all.
        std::vector<Bytes> expected{kLogRequest};
        expected.insert(expected.end(), c.acks, Bytes{6});
        EXPECT_EQ(writes, expected) << c.length;
        EXPECT_EQ(f.read("LOG.TXT"), text(c.length)) << c.length;
        EXPECT_EQ(f.names(), std::vector<std::string>{"LOG.TXT"}) << "no temporary file left";

        Events events = {"progress 0", "progress shown"};
        events.insert(events.end(), c.progress.begin(), c.progress.end());
        // The bar is hidden only after the closing message; the aborted transfers in the next test
        // never reach that step.
        events.insert(events.end(), {"message: File receive complete.", "progress hidden"});
        EXPECT_EQ(o.events, events) << c.length;
        EXPECT_EQ(o.status(), "Getting file from SD...") << c.length;
    }
}

TEST_F(GetFileTest, AnyAbortLeavesTheChosenFileAsItWas)
{
    // The broken conversations are all cut from this good one, so each differs from it in a single
    // place.
    const std::vector<Bytes> whole = conversation(text(450));
    std::vector<Bytes> shortBlock = whole;
    shortBlock[1].resize(120); // 120 of the second block's 200, then silence
    std::vector<Bytes> noFinal = whole;
    noFinal.pop_back();
    std::vector<Bytes> badFinal = whole;
    badFinal.back() = {15};
    const std::string invalidResponse = "message: Invalid response. Operation aborted.";
    const std::string invalidData = "message: Invalid data. Operation aborted.";
    struct Case {
        const char* what;
        std::vector<Bytes> answers;
        std::size_t writes;
        Events events;
    };
    // The write count shows how far each case got: 1 is the request alone, 2 adds the
    // acknowledgement of the first block, and 4 adds all three. A missing or wrong status byte
    // gives the response message, while too few length or block bytes give the data message.
    // Progress can already stand at 100 when the transfer fails, since the final status is still
    // to come.
    const std::vector<Case> cases = {
        {"request unanswered", {}, 1, {invalidResponse}},
        {"request refused", {{15}}, 1, {invalidResponse}},
        {"only three length bytes", {{6, 194, 1, 0}}, 1, {invalidData}},
        {"a short block",
         shortBlock,
         2,
         {"progress 0", "progress shown", "progress 44", invalidData}},
        {"no final status",
         noFinal,
         4,
         {"progress 0", "progress shown", "progress 44", "progress 88", "progress 100",
          invalidResponse}},
        {"final status 15",
         badFinal,
         4,
         {"progress 0", "progress shown", "progress 44", "progress 88", "progress 100",
          invalidResponse}},
    };
    for (const Case& c : cases) {
        ScratchFolder f;
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        p.respond([answers = c.answers, i = std::size_t{0}](FakePort& fp, const Bytes&) mutable {
            if (i < answers.size())
                fp.feed(answers[i], 5, 1);
            ++i;
        });
        const std::string target = f.put("LOG.TXT", "keep me");
        CommandContext ctx{p, clk, o};
        EXPECT_EQ(getFileFromSd({target}, ctx), Outcome::Failed) << c.what;
        EXPECT_EQ(p.writes().size(), c.writes) << c.what;
        EXPECT_EQ(o.events, c.events) << c.what;
        // The old content must survive even when all 450 bytes had arrived, so received data may
        // not touch the chosen file before the final status is accepted.
        EXPECT_EQ(f.read("LOG.TXT"), "keep me") << c.what;
        EXPECT_EQ(f.names(), std::vector<std::string>{"LOG.TXT"}) << c.what;
    }
}

TEST_F(GetFileTest, AShortBlockIsGivenUpTwoHundredMillisecondsAfterItsLastByte)
{
    std::vector<Bytes> answers = conversation(text(450));
    // Keeps the 6, the four length bytes and 120 of the first block's 200 bytes: 125 bytes in all.
    answers[0].resize(5 + 120);
    const std::string target = (folder.path() / "LOG.TXT").string();
    EXPECT_EQ(get(target, answers), Outcome::Failed);
    // The request's answer starts 5 ms after the write, a byte a millisecond.
    EXPECT_EQ(clock.nowMs(), 5 + 124 + 200);
    EXPECT_EQ(op.events, (Events{"progress 0", "progress shown",
                                 "message: Invalid data. Operation aborted."}));
    EXPECT_TRUE(folder.names().empty()) << "no file made when none was there";
}

TEST_F(GetFileTest, RefusedBeforeAnythingIsSent)
{
    // A folder whose name passes the 8 + 3 rule, so the refusal must come from the attempt to
    // write there and not from the name.
    fs::create_directories(folder.path() / "A.DIR");
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder.file("report_2009.txt"), "Long file names are not supported!"},
        {folder.file("A.DIR"), "File could not be opened for writing."},
        {folder.file("A\xE3\x80\x80.TXT"),
         "The character \"\xE3\x80\x80\" (U+3000) cannot be sent: the module would receive it "
         "as a 0 byte, the end of the text."},
        {folder.file("NOWHERE/A.TXT"), "File could not be opened for writing."},
    };
    for (const Case& c : cases) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        CommandContext ctx{p, clk, o};
        EXPECT_EQ(getFileFromSd({c.path}, ctx), Outcome::Refused) << c.path;
        EXPECT_TRUE(p.writes().empty()) << c.path;
        EXPECT_EQ(o.events, Events{"message: " + c.message}) << c.path;
        // The status line is set before the checks, so it appears even for a refused command.
        EXPECT_EQ(o.status(), "Getting file from SD...") << c.path;
    }
    // None of the refusals may leave a trace: no NOWHERE folder, no temporary file and no empty
    // target.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"A.DIR"});
}

TEST_F(GetFileTest, ALinkStaysALinkAndAReplacedFileKeepsItsPermissions)
{
    if (test::onWindows())
        GTEST_SKIP() << "symbolic links need a privilege on Windows, and its permissions are "
                        "one read-only flag";
    const std::string real = folder.put("REAL.TXT", "old");
    // Narrower than the permissions a new file usually gets, so the final check fails if the
    // replacement does not take over those of the old file.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, folder.path() / "LINK.TXT");
    EXPECT_EQ(get((folder.path() / "LINK.TXT").string(), conversation("new")), Outcome::Done);
    // The request carries the name the operator chose, LINK.TXT, although the data ends up in
    // REAL.TXT.
    EXPECT_EQ(port.writes()[0].bytes, (Bytes{126, 83, 70, 76, 73, 78, 75, 46, 84, 88, 84, 0}));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "LINK.TXT"));
    EXPECT_EQ(folder.read("REAL.TXT"), "new");
    // The mask leaves only the read, write and execute bits to compare.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(GetFileTest, AFileThatCannotTakeItsPlaceIsReportedByName)
{
    if (test::onWindows())
        GTEST_SKIP() << "Windows keeps a folder while a file in it is open; the next test "
                        "makes the same failure another way";
    const std::string target = folder.put("LOG.TXT", "old");
    std::vector<Bytes> answers = conversation("new");
    port.respond([&, i = std::size_t{0}](FakePort& p, const Bytes&) mutable {
        // Three bytes fit in the first answer, so write 0 is the request and write 1 the
        // acknowledgement of the only block. The folder therefore goes after the data has been
        // received but before the final status.
        if (i == 1)
            fs::remove_all(folder.path()); // the folder goes while the data is still coming
        if (i < answers.size())
            p.feed(answers[i], 5, 1);
        ++i;
    });
    CommandContext ctx{port, clock, op};
    // Failed rather than Refused, because the request had already been sent.
    EXPECT_EQ(getFileFromSd({target}, ctx), Outcome::Failed);
    EXPECT_EQ(op.events.back(), "message: Could not write " + target + ". Operation aborted.");
    // Reaching 100 shows that the transfer itself went through and the failure lies in putting the
    // file in place.
    EXPECT_NE(std::find(op.events.begin(), op.events.end(), "progress 100"), op.events.end());
}

TEST_F(GetFileTest, ATargetThatBecameAFolderMeanwhileIsReportedAndKeptAsItIs)
{
    const std::string target = folder.put("LOG.TXT", "old");
    std::vector<Bytes> answers = conversation("new");
    port.respond([&, i = std::size_t{0}](FakePort& p, const Bytes&) mutable {
        // Same moment as in the test before: the block is in, the final status is not. The early
        // check of the target has long passed, so the clash can only be found when the file is put
        // in place.
        if (i == 1) { // another program puts a folder in the file's place
            fs::remove(target);
            fs::create_directory(target);
        }
        if (i < answers.size())
            p.feed(answers[i], 5, 1);
        ++i;
    });
    CommandContext ctx{port, clock, op};
    EXPECT_EQ(getFileFromSd({target}, ctx), Outcome::Failed);
    EXPECT_EQ(op.events.back(), "message: Could not write " + target + ". Operation aborted.");
    // The folder must be neither removed nor replaced, even though it is empty and deleting it
    // would make room.
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"LOG.TXT"}) << "no temporary file left";
}

TEST_F(GetFileTest, WithNoPortOpenItStopsAtTheFirstAcknowledgementAndMakesNoFile)
{
    NoPort none;
    CommandContext ctx{none, clock, op};
    // The missing 6 ends the command just as an unanswered request does, before the progress bar
    // is shown.
    EXPECT_EQ(getFileFromSd({(folder.path() / "A.TXT").string()}, ctx), Outcome::Failed);
    EXPECT_EQ(op.events, Events{"message: Invalid response. Operation aborted."});
    EXPECT_TRUE(folder.names().empty());
}

} // namespace
} // namespace tavrel::test
