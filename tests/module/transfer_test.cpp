/*
 * Plays the PC's side of file transfers to and from the module's card and checks each answer along
 * with the files left on disk. A send is a request with the length, then counted blocks, then a
 * zero byte, each answered by 6 or 15. A get runs the other way: the module sends the length and
 * first block at once, and each further block waits for a 6 from the PC. The abort tests stop at
 * various points and then send a clear command to show that the module takes packets again.
 */
#include "ModuleHarness.h"

#include <gmock/gmock.h>

namespace tavrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Bytes kAck = {6};
const Bytes kNak = {15};
const Bytes kClear = {126, 71, 69};

// The length takes four bytes, low byte first: 450 becomes 194, 1, 0, 0.
Bytes sendRequest(const std::string& name, std::uint32_t length)
{
    Bytes b = withName({126, 83, 83}, name);
    for (int shift = 0; shift < 32; shift += 8)
        b.push_back(static_cast<std::uint8_t>((length >> shift) & 255));
    return b;
}
Bytes getRequest(const std::string& name)
{
    return withName({126, 83, 70}, name);
}

// Steps of 7 go through all 256 byte values before repeating, so blocks 200 bytes apart differ
// (they start with 1 and 121) and a swapped or repeated block shows up.
Bytes content(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return b;
}

// A block to the card carries its size in front, in one byte, so n must stay below 256. A size of
// 0 is the end marker and never a block. Blocks coming from the card have no such byte; slice()
// gives those.
Bytes block(const Bytes& data, std::size_t from, std::size_t n)
{
    Bytes b(n + 1);
    b[0] = static_cast<std::uint8_t>(n);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), n, b.begin() + 1);
    return b;
}

Bytes slice(const Bytes& data, std::size_t from, std::size_t n)
{
    return Bytes(data.begin() + static_cast<std::ptrdiff_t>(from),
                 data.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// Nothing but the card's own files: no temporary file left behind.
std::vector<std::string> cardFiles(const CardFolder& f)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(f.card()))
        names.push_back(e.path().filename().string());
    // directory_iterator gives names in no specified order, so they are sorted before comparing.
    std::sort(names.begin(), names.end());
    return names;
}

struct SendCase {
    const char* name;
    std::size_t length;
    std::vector<std::size_t> blocks;
};

class SendToCard : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendToCard, EachStepIsAcknowledgedAndTheFileAppearsWhole)
{
    const SendCase& c = GetParam();
    ModuleHarness h;
    const Bytes data = content(c.length);
    EXPECT_EQ(h.send(sendRequest("LOG.TXT", static_cast<std::uint32_t>(c.length))), kAck);
    std::size_t at = 0;
    for (std::size_t n : c.blocks) {
        EXPECT_EQ(h.send(block(data, at, n)), kAck);
        at += n;
        // Even after the last block the name must not exist yet; only the zero byte that follows
        // makes the file appear.
        EXPECT_FALSE(std::filesystem::exists(h.folder.card() / "LOG.TXT"));
    }
    EXPECT_EQ(h.send({0}), kAck);
    EXPECT_EQ(CardFolder::read(h.folder.card() / "LOG.TXT"), data);
    EXPECT_THAT(cardFiles(h.folder), ElementsAre("LOG.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Transfer, SendToCard,
                         ::testing::Values(SendCase{"fourHundredFifty", 450, {200, 200, 50}},
                                           SendCase{"twoFullBlocks", 400, {200, 200}},
                                           SendCase{"empty", 0, {}}, SendCase{"oneByte", 1, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transfer, SendFedOneByteAtATimeAnswersTheSame)
{
    ModuleHarness whole;
    ModuleHarness single;
    const Bytes data = content(450);
    Bytes conversation = sendRequest("LOG.TXT", 450);
    for (std::size_t at : {0u, 200u, 400u}) {
        const Bytes b = block(data, at, at == 400 ? 50 : 200);
        conversation.insert(conversation.end(), b.begin(), b.end());
    }
    conversation.push_back(0);
    const Bytes wholeAnswers = whole.send(conversation);
    Bytes singleAnswers;
    for (std::uint8_t b : conversation) {
        const Bytes a = single.send({b});
        singleAnswers.insert(singleAnswers.end(), a.begin(), a.end());
    }
    // Five answers: one for the request, one for each of the three blocks and one for the end
    // marker.
    EXPECT_THAT(wholeAnswers, ElementsAre(6, 6, 6, 6, 6));
    EXPECT_EQ(singleAnswers, wholeAnswers);
    EXPECT_EQ(CardFolder::read(single.folder.card() / "LOG.TXT"), data);
}

// Where the PC gives up sending, and what it sent before falling silent or closing.
struct SendAbort {
    const char* name;
    Bytes afterRequest;
    // Everything answered to afterRequest, not just its final byte: {6, 15} means a block was
    // accepted and what followed was refused.
    Bytes lastAnswer;
    // True where the module must give up by itself after a pause; false where its 15 has already
    // ended the transfer.
    bool silence;
};

class SendAborted : public ::testing::TestWithParam<SendAbort> {};

TEST_P(SendAborted, LeavesTheOldFileAndNoTemporary)
{
    const SendAbort& c = GetParam();
    ModuleHarness h;
    h.folder.put("LOG.TXT", {'o', 'l', 'd'});
    EXPECT_EQ(h.send(sendRequest("log.txt", 300)), kAck);
    EXPECT_EQ(h.send(c.afterRequest), c.lastAnswer);
    if (c.silence)
        h.wait(1000);
    EXPECT_EQ(CardFolder::read(h.folder.card() / "LOG.TXT"), Bytes({'o', 'l', 'd'}));
    EXPECT_THAT(cardFiles(h.folder), ElementsAre("LOG.TXT"));
    // Were the send still open, this packet's 126 would be taken as a block size or as data and
    // not be acknowledged.
    EXPECT_EQ(h.send(kClear), kAck);
}

// The sizes may add up to at most 600, the length of the content they are cut from.
Bytes blocks(std::initializer_list<std::size_t> sizes, bool end)
{
    Bytes all;
    const Bytes data = content(600);
    std::size_t at = 0;
    for (std::size_t n : sizes) {
        const Bytes b = block(data, at, n);
        all.insert(all.end(), b.begin(), b.end());
        at += n;
    }
    if (end)
        all.push_back(0);
    return all;
}

// The request announces 300 bytes. An end marker after 200 comes too early, and blocks of 200 and
// 150 reach 350, so the second one is refused.
INSTANTIATE_TEST_SUITE_P(
    Transfer, SendAborted,
    ::testing::Values(SendAbort{"silentAfterRequest", {}, {}, true},
                      SendAbort{"silentInsideABlock", {200, 1, 2, 3}, {}, true},
                      SendAbort{"silentAfterABlock", blocks({200}, false), kAck, true},
                      SendAbort{"endMarkerTooEarly", blocks({200}, true), {6, 15}, false},
                      SendAbort{"endMarkerAtOnce", {0}, kNak, false},
                      SendAbort{"moreThanAnnounced", blocks({200, 150}, false), {6, 15}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transfer, SendToANameTheCardRefusesIsAnsweredFifteen)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(sendRequest("../LOG.TXT", 1)), kNak);
    EXPECT_EQ(h.send({1, 'x', 0}), Bytes{}); // the blocks are noise now
    EXPECT_THAT(cardFiles(h.folder), IsEmpty());
}

TEST(Transfer, GetAnswersLengthAndBlocksPacedByAcknowledgements)
{
    ModuleHarness h;
    const Bytes data = content(450);
    h.folder.put("LOG.TXT", data);
    // The first answer holds the 6, the length 450 as 194 1 0 0 and the first 200 bytes, with no
    // acknowledgement needed in between.
    Bytes first = slice(data, 0, 200);
    first.insert(first.begin(), {6, 194, 1, 0, 0});
    EXPECT_EQ(h.send(getRequest("log.txt")), first);
    EXPECT_EQ(h.send(kAck), slice(data, 200, 200));
    EXPECT_EQ(h.send(kAck), slice(data, 400, 50));
    EXPECT_EQ(h.send(kAck), kAck);
    EXPECT_EQ(h.send(kAck), Bytes{}); // the conversation is over: a stray 6 is noise
}

TEST(Transfer, GetOfTwoFullBlocksEndsAfterTheSecondAcknowledgement)
{
    ModuleHarness h;
    const Bytes data = content(400);
    h.folder.put("A.BIN", data);
    // 205 is the 6, four length bytes and a full block of 200.
    EXPECT_EQ(h.send(getRequest("A.BIN")).size(), 205u);
    EXPECT_EQ(h.send(kAck), slice(data, 200, 200));
    // 400 is an exact multiple of the block size, and no empty block follows: the second
    // acknowledgement gets the closing 6.
    EXPECT_EQ(h.send(kAck), kAck);
}

TEST(Transfer, GetOfAnEmptyFileStillWaitsForOneAcknowledgement)
{
    ModuleHarness h;
    h.folder.put("E.TXT", {});
    EXPECT_THAT(h.send(getRequest("E.TXT")), ElementsAre(6, 0, 0, 0, 0));
    EXPECT_EQ(h.send(kAck), kAck);
}

TEST(Transfer, GetOfAMissingFileIsAnsweredFifteen)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(getRequest("NONE.TXT")), kNak);
}

TEST(Transfer, GetAbandonedAfterTheRequestOrABlockSendsNothingMore)
{
    // Zero, one or two acknowledgements leave the first, second or last block unanswered. A third
    // would complete the get.
    for (int acknowledged = 0; acknowledged < 3; ++acknowledged) {
        ModuleHarness h;
        h.folder.put("LOG.TXT", content(450));
        h.send(getRequest("LOG.TXT"));
        for (int i = 0; i < acknowledged; ++i)
            h.send(kAck);
        h.wait(1000);
        EXPECT_EQ(h.send(kAck), Bytes{}) << acknowledged;
        EXPECT_EQ(h.send(kClear), kAck);
    }
}

TEST(Transfer, ANewPacketInsteadOfAnAcknowledgementEndsTheGet)
{
    ModuleHarness h;
    h.folder.put("LOG.TXT", content(450));
    h.send(getRequest("LOG.TXT"));
    // Sent without a pause: the 126 arrives where a 6 was due, and it must both end the get and
    // count as the start of the clear packet.
    EXPECT_EQ(h.send(kClear), kAck);
    EXPECT_EQ(h.send(kAck), Bytes{});
}

} // namespace
} // namespace tavrel::test
