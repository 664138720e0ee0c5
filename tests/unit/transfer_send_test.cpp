// Send File to SD: the request, the blocks and their acknowledgements, the end
// marker and the final status, against the fake port on a virtual clock.

#include "commands/transfer/FileTransfer.h"

#include "FakePort.h"
#include "RecordingOperator.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

// Repeats only after 256 bytes, because 7 and 256 share no factor, so a block sent twice or out of
// order does not match. Byte 219 is 0 (219 * 7 + 3 = 1536 = 6 * 256), which puts a zero inside the
// second block, where it must travel as data and not be taken for the end marker.
Bytes counting(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

class SendFileTest : public ::testing::Test {
protected:
    // answers[i] comes 5 ms after the i-th write; none after the last given.
    Outcome send(const std::string& pcFile, std::vector<Bytes> answers)
    {
        // The counter lives in the lambda and rises with each write, answered or not, so an answer
        // stays tied to its position in the list.
        port.respond([answers, i = std::size_t{0}](FakePort& p, const Bytes&) mutable {
            if (i < answers.size())
                p.feed(answers[i], 5);
            ++i;
        });
        CommandContext ctx{port, clock, op};
        return sendFileToSd({pcFile}, ctx);
    }
    // Strips the port's write records down to their bytes, so a whole conversation can be compared
    // or counted at once.
    std::vector<Bytes> writes() const
    {
        std::vector<Bytes> all;
        for (const auto& w : port.writes())
            all.push_back(w.bytes);
        return all;
    }

    ScratchFolder folder;
    // Declared ahead of the port because the port is built from a reference to it.
    VirtualClock clock;
    FakePort port{clock};
    RecordingOperator op;
};

TEST_F(SendFileTest, BlocksOfTwoHundredThenTheEndMarkerThenTheVerdict)
{
    struct Case {
        std::size_t length;
        Bytes lengthBytes;
        std::vector<std::size_t> blocks;
        Events progress;
    };
    // The length bytes run lowest first: 450 = 256 + 194 and 400 = 256 + 144. An empty file has no
    // blocks and so reports no progress after 0, unlike the receiving side, which reports 100.
    const std::vector<Case> cases = {
        {450, {194, 1, 0, 0}, {200, 200, 50}, {"progress 44", "progress 88", "progress 100"}},
        {400, {144, 1, 0, 0}, {200, 200}, {"progress 50", "progress 100"}},
        {200, {200, 0, 0, 0}, {200}, {"progress 100"}},
        {1, {1, 0, 0, 0}, {1}, {"progress 100"}},
        {0, {0, 0, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        // Answers each write with a 6 after 5 ms: the request, the blocks and the end marker
        // alike.
        p.respond([](FakePort& fp, const Bytes&) { fp.feed({6}, 5); });
        const Bytes data = counting(c.length);
        CommandContext ctx{p, clk, o};
        EXPECT_EQ(sendFileToSd({folder.put("LOG.TXT", data)}, ctx), Outcome::Done) << c.length;

        // Request name and length leave in one write: 126, 83, 83, the characters of LOG.TXT, a 0
        // that ends the name, then the four length bytes.
        std::vector<Bytes> expected = {{126, 83, 83, 76, 79, 71, 46, 84, 88, 84, 0}};
        expected[0].insert(expected[0].end(), c.lengthBytes.begin(), c.lengthBytes.end());
        std::size_t at = 0;
        for (const std::size_t n : c.blocks) {
            // A block is one count byte followed by that many data bytes, so 450 bytes go out as
            // writes of 201, 201 and 51.
            Bytes block{static_cast<std::uint8_t>(n)};
            block.insert(block.end(), data.begin() + static_cast<long>(at),
                         data.begin() + static_cast<long>(at + n));
            expected.push_back(block);
            at += n;
        }
        // The end marker is a count of 0 with no data. It is sent for an empty file too, straight
        // after the request.
        expected.push_back({0});
        std::vector<Bytes> got;
        for (const auto& w : p.writes())
            got.push_back(w.bytes);
        EXPECT_EQ(got, expected) << c.length;

        Events events = {"progress 0", "progress shown"};
        events.insert(events.end(), c.progress.begin(), c.progress.end());
        events.insert(events.end(), {"message: File transmit complete.", "progress hidden"});
        EXPECT_EQ(o.events, events) << c.length;
        EXPECT_EQ(o.status(), "Sending file to SD...\r\n> Command Acknowledged") << c.length;
    }
}

TEST_F(SendFileTest, AnUnacknowledgedRequestOrBlockAbortsWithTheBarLeftShown)
{
    const std::string file = folder.put("LOG.TXT", counting(450));
    struct Case {
        const char* what;
        std::vector<Bytes> answers;
        std::size_t writes;
        Events events;
    };
    // Progress counts what has been sent, not what was acknowledged: 44 appears although the first
    // block is never answered, and 88 although the second is refused. The write counts show that
    // neither another block nor the end marker follows a failure.
    const std::vector<Case> cases = {
        {"request unanswered", {}, 1, {"message: Invalid response. Operation aborted."}},
        {"request refused", {{15}}, 1, {"message: Invalid response. Operation aborted."}},
        {"second block refused",
         {{6}, {6}, {15}},
         3,
         {"progress 0", "progress shown", "progress 44", "progress 88",
          "message: Invalid response. Operation aborted."}},
        {"first block unanswered",
         {{6}},
         2,
         {"progress 0", "progress shown", "progress 44",
          "message: Invalid response. Operation aborted."}},
    };
    for (const Case& c : cases) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        p.respond([answers = c.answers, i = std::size_t{0}](FakePort& fp, const Bytes&) mutable {
            if (i < answers.size())
                fp.feed(answers[i], 5);
            ++i;
        });
        CommandContext ctx{p, clk, o};
        EXPECT_EQ(sendFileToSd({file}, ctx), Outcome::Failed) << c.what;
        EXPECT_EQ(p.writes().size(), c.writes) << c.what;
        EXPECT_EQ(o.events, c.events) << c.what;
        // The acknowledgement line is added to the status only after the final answer, so an
        // aborted transfer keeps the bare first line.
        EXPECT_EQ(o.status(), "Sending file to SD...") << c.what;
    }
}

TEST_F(SendFileTest, AFinalStatusOtherThanSixIsReportedAsAFailedTransmit)
{
    for (const Bytes& final : {Bytes{15}, Bytes{}}) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        p.respond([final](FakePort& fp, const Bytes& w) {
            // Only the end marker is a write of a single 0; the one block here starts with its
            // count, 10. The request and the block are thus accepted and just the final status
            // varies. An empty answer feeds no bytes, which the command sees as silence.
            fp.feed(w == Bytes{0} ? final : Bytes{6}, 5);
        });
        CommandContext ctx{p, clk, o};
        EXPECT_EQ(sendFileToSd({folder.put("A.BIN", counting(10))}, ctx), Outcome::Failed);
        // Silence and a wrong byte are told apart in the status line but share the same message.
        // The bar is hidden in both cases, unlike after an abort earlier in the transfer.
        EXPECT_EQ(o.status(), final.empty() ? "Sending file to SD...\r\n> No response!"
                                            : "Sending file to SD...\r\n> Command Error");
        EXPECT_EQ(o.events, (Events{"progress 0", "progress shown", "progress 100",
                                    "message: File transmit failed.", "progress hidden"}));
    }
}

TEST_F(SendFileTest, RefusedBeforeAnythingIsSent)
{
    fs::create_directories(folder.path() / "DIR");
    const std::string big = folder.file("BIG.BIN");
    // The file has to exist before resize_file can stretch it.
    std::ofstream(big).close();
    // 2^32 is the first size that four length bytes cannot hold; it would go out as 0.
    fs::resize_file(big, std::uintmax_t{1} << 32); // sparse: takes no room
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder.put("report_2009.txt", Bytes{1}), "Long file names are not supported!"},
        {folder.file("MISSING.TXT"), "File could not be opened."},
        {folder.file("DIR"), "File could not be opened."},
        {folder.put("A\xE3\x80\x80.TXT", Bytes{1}),
         "The character \"\xE3\x80\x80\" (U+3000) cannot be sent: the module would receive it "
         "as a 0 byte, the end of the text."},
        {big, "File too large to transfer."},
    };
    for (const Case& c : cases) {
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        CommandContext ctx{p, clk, o};
        EXPECT_EQ(sendFileToSd({c.path}, ctx), Outcome::Refused) << c.path;
        EXPECT_TRUE(p.writes().empty()) << c.path;
        EXPECT_EQ(o.events, Events{"message: " + c.message}) << c.path;
        EXPECT_EQ(o.status(), "Sending file to SD...") << c.path;
    }
    // 4 GiB less one byte still fits the length field.
    fs::resize_file(big, (std::uintmax_t{1} << 32) - 1);
    // Uses the fixture's port, which has no responder set: the size check lets the file through,
    // the request goes out with 255 in all four length bytes, and the silence that follows makes
    // it Failed instead of Refused.
    CommandContext ctx{port, clock, op};
    EXPECT_EQ(sendFileToSd({big}, ctx), Outcome::Failed) << "no port answer, but it was sent";
    ASSERT_EQ(port.writes().size(), 1u);
    EXPECT_EQ(port.writes()[0].bytes,
              (Bytes{126, 83, 83, 66, 73, 71, 46, 66, 73, 78, 0, 255, 255, 255, 255}));
}

TEST_F(SendFileTest, AFileThatShrinksMidTransferEndsTheCommandNamingIt)
{
    const std::string file = folder.put("LOG.TXT", counting(450));
    port.respond([&](FakePort& p, const Bytes& w) {
        // The request is 3 + 7 + 1 + 4 = 15 bytes, so the file shrinks as soon as the request is
        // out. The first block, 201 bytes, passes the test as well, but resizing to 300 again
        // changes nothing.
        if (w.size() > 11)
            fs::resize_file(file, 300); // after the request went out with 450
        p.feed({6}, 5);
    });
    CommandContext ctx{port, clock, op};
    EXPECT_EQ(sendFileToSd({file}, ctx), Outcome::Failed);
    // Of the 300 bytes left, 200 fill the first block and 100 remain where 200 are due. The short
    // remainder is not sent, since the module was promised 450 bytes.
    EXPECT_EQ(writes().size(), 2u) << "the request and the one full block left";
    EXPECT_EQ(op.events.back(), "message: Could not read " + file + ". Operation aborted.");
}

// The product with 100 does not fit in 32 bits once the count passes about 42.9 million, so the
// large cases fail if the sum is done in that width. One block short of the end must still show
// 99, and an empty transfer counts as complete.
TEST(TransferProgress, TruncatesOverTheWholeThirtyTwoBitRangeAndNeverDividesByZero)
{
    EXPECT_EQ(transferProgress(200, 450), 44);
    EXPECT_EQ(transferProgress(4294967295u, 4294967295u), 100);
    EXPECT_EQ(transferProgress(4294967295u - 200, 4294967295u), 99);
    EXPECT_EQ(transferProgress(2147483648u, 4294967295u), 50);
    EXPECT_EQ(transferProgress(0, 0), 100);
}

TEST_F(SendFileTest, WithNoPortOpenItStopsAtTheFirstAcknowledgement)
{
    NoPort none;
    CommandContext ctx{none, clock, op};
    EXPECT_EQ(sendFileToSd({folder.put("A.TXT", counting(5))}, ctx), Outcome::Failed);
    EXPECT_EQ(op.events, Events{"message: Invalid response. Operation aborted."});
    // No time has passed on the clock: without a port the command gives up at once instead of
    // waiting out a reply time.
    EXPECT_EQ(clock.nowMs(), 0);
}

} // namespace
} // namespace tavrel::test
