// The Telnet layer of an rfc2217:// port, on a scripted stream and a virtual clock.
#include "serial/Rfc2217Port.h"
#include "serial/TelnetCodec.h"

#include "FakeStream.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrel::test {

namespace {

using namespace telnet;
using namespace rfc2217;

// A server that speaks RFC 2217 the way it is told: it agrees to every
// option (or refuses COM-PORT-OPTION), answers each setting with the value
// asked (or another rate, or not at all), each 1 ms after it came.
struct ScriptedServer {
    bool takesComPort = true;
    bool answersComPort = true;
    long answersRate = -1; // -1: the rate asked
    std::set<std::uint8_t> leftUnanswered;
    TelnetCodec codec;
    std::vector<TelnetEvent> heard;
    Bytes data; // the module's bytes as the server took them

    void operator()(FakeStream& stream, const Bytes& bytes)
    {
        std::vector<TelnetEvent> events;
        codec.decode(bytes.data(), bytes.size(), data, events);
        for (const TelnetEvent& e : events) {
            heard.push_back(e);
            const Bytes answer = answerOption(e);
            if (e.kind == TelnetEvent::Kind::Option && !answer.empty())
                stream.feed(answer, 1);
            else if (const auto setting = answerSetting(e.payload))
                stream.feed(*setting, 1);
        }
    }
    Bytes answerOption(const TelnetEvent& e) const
    {
        if (e.verb == kWill && e.option == kComPortOption && !answersComPort)
            return {};
        if (e.verb == kWill)
            return TelnetCodec::request(e.option == kComPortOption && !takesComPort ? kDont : kDo,
                                        e.option);
        return e.verb == kDo ? TelnetCodec::request(kWill, e.option) : Bytes{};
    }
    std::optional<Bytes> answerSetting(Bytes payload) const
    {
        if (payload.empty() || leftUnanswered.count(payload[0]) != 0)
            return std::nullopt;
        if (payload[0] == kSetBaudRate && answersRate >= 0) {
            const auto r = static_cast<std::uint32_t>(answersRate);
            payload = {kSetBaudRate, std::uint8_t(r >> 24), std::uint8_t(r >> 16),
                       std::uint8_t(r >> 8), std::uint8_t(r)};
        }
        payload[0] = static_cast<std::uint8_t>(payload[0] + kServerAnswer);
        return TelnetCodec::subNegotiation(kComPortOption, payload);
    }
    // How many sub-negotiations carried `command`.
    int count(std::uint8_t command) const
    {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const auto& e) {
            return e.kind == TelnetEvent::Kind::SubNegotiation && !e.payload.empty() &&
                   e.payload[0] == command;
        }));
    }
};

// A port opened on a scripted server; the server's script can be changed
// before open().
struct Rig {
    VirtualClock clock;
    std::unique_ptr<FakeStream> owned = std::make_unique<FakeStream>(clock);
    FakeStream* stream = nullptr;
    ScriptedServer server;
    OpenError error;

    Rig() : stream(owned.get())
    {
        stream->respond([this](FakeStream& s, const Bytes& b) { server(s, b); });
    }
    std::unique_ptr<Rfc2217Port> open(long baud = 115200)
    {
        return Rfc2217Port::overStream(std::move(owned), "lab:2001", baud, error, &clock);
    }
};

Bytes notification(std::uint8_t code, std::uint8_t state)
{
    return TelnetCodec::subNegotiation(kComPortOption, {code, state});
}

Bytes decodeInChunks(const Bytes& raw, const std::vector<std::size_t>& cuts,
                     std::vector<TelnetEvent>& events)
{
    TelnetCodec codec;
    Bytes data;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        codec.decode(raw.data() + from, cut - from, data, events);
        from = cut;
    }
    codec.decode(raw.data() + from, raw.size() - from, data, events);
    return data;
}

} // namespace

// Doubled 255s, an option request and a sub-negotiation with a doubled 255 in
// it come apart the same however the stream is cut: at every place once,
// and byte by byte.
TEST(TelnetCodec, TakesTheStreamApartWhereverItIsCut)
{
    const Bytes module = {6, 255, 255, 1, 255, 0, 255};
    Bytes raw;
    TelnetCodec::encode(module.data(), 4, raw);
    const Bytes option = TelnetCodec::request(kWill, 1);
    raw.insert(raw.end(), option.begin(), option.end());
    const Bytes sub = TelnetCodec::subNegotiation(kComPortOption, {107, 255, 3});
    raw.insert(raw.end(), sub.begin(), sub.end());
    TelnetCodec::encode(module.data() + 4, 3, raw);
    ASSERT_EQ(raw.size(), module.size() + 4 + option.size() + sub.size());

    std::vector<std::vector<std::size_t>> cutsList = {{}};
    for (std::size_t at = 1; at < raw.size(); ++at)
        cutsList.push_back({at});
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < raw.size(); ++at)
        everyByte.push_back(at);
    cutsList.push_back(everyByte);

    for (const auto& cuts : cutsList) {
        std::vector<TelnetEvent> events;
        EXPECT_EQ(decodeInChunks(raw, cuts, events), module) << cuts.size() << " cuts";
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, TelnetEvent::Kind::Option);
        EXPECT_EQ(events[0].verb, kWill);
        EXPECT_EQ(events[1].payload, (Bytes{107, 255, 3}));
    }
}

TEST(Rfc2217Port, NegotiatesAndSetsTheLineThenCarriesTheModulesBytesOnly)
{
    Rig rig;
    auto port = rig.open(115200);
    ASSERT_TRUE(port) << rig.error.cause;
    EXPECT_EQ(port->rate(), 115200);
    EXPECT_TRUE(port->takeNotes().empty());
    for (const std::uint8_t c : {kSetBaudRate, kSetDataSize, kSetParity, kSetStopSize, kSetControl})
        EXPECT_EQ(rig.server.count(c), 1) << int(c);
    const auto& baud =
        std::find_if(rig.server.heard.begin(), rig.server.heard.end(),
                     [](const auto& e) { return !e.payload.empty() && e.payload[0] == 1; });
    EXPECT_EQ(baud->payload, (Bytes{kSetBaudRate, 0, 1, 0xC2, 0}));

    // Going out, every 255 is doubled and nothing else is added.
    rig.stream->clearSent();
    const Bytes packet = {126, 68, 80, 255, 255, 0, 255};
    EXPECT_EQ(port->write(packet.data(), 7), 7);
    EXPECT_EQ(rig.stream->sent(), (Bytes{126, 68, 80, 255, 255, 255, 255, 0, 255, 255}));
    EXPECT_EQ(rig.server.data, packet);

    // Coming in: a doubled 255 cut between two reads, line and modem state
    // cut across chunks, an option request among the data.
    const Bytes line = notification(106, 0x60);
    const Bytes modem = notification(107, 0xB0);
    rig.stream->feed({6, 255}, 5);
    rig.stream->feed({255, line[0], line[1]}, 5);
    rig.stream->feed(Bytes(line.begin() + 2, line.end()), 5);
    rig.stream->feed({7, modem[0], modem[1], modem[2]}, 5);
    rig.stream->feed(Bytes(modem.begin() + 3, modem.end()), 5);
    rig.stream->feed({255, kWill, 1, 255, 255, 15}, 5); // the server offers to echo
    std::uint8_t got[8] = {};
    EXPECT_EQ(port->read(got, 1), 1);
    EXPECT_EQ(port->read(got + 1, 4), 4);
    EXPECT_EQ(Bytes(got, got + 5), (Bytes{6, 255, 7, 255, 15}));
    EXPECT_EQ(port->session().notifications(), 2);
    // An offer to echo is declined.
    const Bytes sent = rig.stream->sent();
    EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{255, kDont, 1}));
}

// A read under the time-out rule counts the module's bytes only: a
// notification is no byte, and a read of one byte still gives up at 600 ms.
TEST(Rfc2217Port, NotificationsAreNoBytesForTheReadTimeOuts)
{
    Rig rig;
    auto port = rig.open();
    ASSERT_TRUE(port) << rig.error.cause;
    const std::int64_t start = rig.clock.nowMs();
    rig.stream->feed(notification(107, 0x10), 100);
    rig.stream->feed(notification(106, 0x00), 250);
    std::uint8_t b = 0;
    EXPECT_EQ(port->read(&b, 1), 0);
    EXPECT_EQ(rig.clock.nowMs() - start, 600);
    EXPECT_FALSE(port->disconnected());
}

struct RefusedCase {
    const char* what;
    std::function<void(Rig&)> script;
    OpenStep step;
    std::string cause;
    std::int64_t failsAtMs;
};

// Servers that cannot carry the module's line fail the open with a cause
// that names them, within the negotiation's 3 s.
TEST(Rfc2217Port, ServersThatCannotCarryTheLineFailTheOpen)
{
    const std::string at = "The server at lab:2001";
    const std::vector<RefusedCase> cases = {
        {"refuses COM-PORT-OPTION", [](Rig& r) { r.server.takesComPort = false; }, OpenStep::Create,
         at + " refuses RFC 2217 serial port control (COM-PORT-OPTION); a raw TCP port is "
              "socket://lab:2001.",
         1},
        {"takes another rate", [](Rig& r) { r.server.answersRate = 57600; }, OpenStep::SetState,
         at + " set the rate to 57600 baud, not 115200.", 2},
        {"speaks Telnet but never takes COM-PORT-OPTION",
         [](Rig& r) { r.server.answersComPort = false; }, OpenStep::Create,
         at + " did not take RFC 2217 serial port control (COM-PORT-OPTION) within 3 s.", 3000},
        {"never says a word", [](Rig& r) { r.stream->respond(nullptr); }, OpenStep::Create,
         at + " is not an RFC 2217 server: it did not negotiate Telnet within 3 s.", 3000},
        {"is no Telnet server",
         [](Rig& r) {
             r.stream->respond(nullptr);
             r.stream->feed({'S', 'S', 'H', '-', '2', '.', '0', '\r', '\n'}, 5);
         },
         OpenStep::Create,
         at + " is not an RFC 2217 server: it did not negotiate Telnet within 3 s.", 3000},
        {"closes at once",
         [](Rig& r) {
             r.stream->respond(nullptr);
             r.stream->closeIn(1);
         },
         OpenStep::Create, kPortInUse, 1},
        {"says the port is in use",
         [](Rig& r) {
             r.stream->respond(nullptr);
             const std::string banner = "Port already in use\r\n";
             r.stream->feed(Bytes(banner.begin(), banner.end()), 1);
             r.stream->closeIn(2);
         },
         OpenStep::Create, kPortInUse, 2},
        {"says something else and closes",
         [](Rig& r) {
             r.stream->respond(nullptr);
             const std::string banner = "Access denied\r\n";
             r.stream->feed(Bytes(banner.begin(), banner.end()), 1);
             r.stream->closeIn(2);
         },
         OpenStep::Create, at + " closed the connection: \"Access denied\"", 2},
    };
    for (const RefusedCase& c : cases) {
        Rig rig;
        c.script(rig);
        EXPECT_FALSE(rig.open()) << c.what;
        EXPECT_EQ(rig.error.step, c.step) << c.what;
        EXPECT_EQ(rig.error.cause, c.cause) << c.what;
        EXPECT_EQ(rig.clock.nowMs(), c.failsAtMs) << c.what;
    }
}

// A setting left unanswered (ser2net on a pseudo-terminal and SET-CONTROL)
// costs one second, a note for the trace, and no failure.
TEST(Rfc2217Port, ASettingLeftUnansweredIsNotedAndTheOpenGoesOn)
{
    Rig rig;
    rig.server.leftUnanswered = {kSetControl};
    auto port = rig.open();
    ASSERT_TRUE(port) << rig.error.cause;
    EXPECT_EQ(rig.clock.nowMs(), 1 + Rfc2217Port::kAnswerMs); // negotiated at 1 ms
    EXPECT_EQ(
        port->takeNotes(),
        std::vector<std::string>{"The server at lab:2001 did not answer SET-CONTROL within 1 s."});
    EXPECT_TRUE(port->takeNotes().empty()) << "said once";
}

// A rate of 0 asks the server for its own, and the line is counted at it;
// drain() waits the line time of the module's bytes, not of the doubled ones.
TEST(Rfc2217Port, DrainsByTheLineModelAtTheRateTheServerTook)
{
    Rig rig;
    rig.server.answersRate = 9600;
    auto port = rig.open(0);
    ASSERT_TRUE(port) << rig.error.cause;
    EXPECT_EQ(port->rate(), 9600);
    const Bytes white(96, 255);
    const std::int64_t start = rig.clock.nowUs();
    ASSERT_EQ(port->write(white.data(), 96), 96);
    EXPECT_TRUE(port->drain());
    EXPECT_EQ(rig.clock.nowUs() - start, 100'000); // 96 bytes of 10 bits at 9600
}

// Discarding input drops what came and asks the server to purge what it holds.
TEST(Rfc2217Port, DiscardDropsWhatCameAndPurgesTheServer)
{
    Rig rig;
    auto port = rig.open();
    ASSERT_TRUE(port) << rig.error.cause;
    rig.stream->feed({1, 2, 255, 255});
    rig.stream->feed({3}, 50);
    port->discardInput();
    EXPECT_EQ(rig.server.count(kPurgeData), 1);
    EXPECT_EQ(rig.server.heard.back().payload, (Bytes{kPurgeData, kPurgeReceived}));
    std::uint8_t b = 0;
    EXPECT_EQ(port->read(&b, 1), 1);
    EXPECT_EQ(b, 3);
}

// The server closing the line is a disconnect: reads return at once, writes 0.
TEST(Rfc2217Port, AServerThatClosesClosesTheLine)
{
    Rig rig;
    auto port = rig.open();
    ASSERT_TRUE(port) << rig.error.cause;
    rig.stream->feed({6}, 10);
    rig.stream->closeIn(20);
    std::uint8_t got[2] = {};
    EXPECT_EQ(port->read(got, 2), 1);
    EXPECT_TRUE(port->disconnected());
    EXPECT_FALSE(port->closedBeforeAnyByte());
    EXPECT_EQ(port->write(got, 1), 0);
    EXPECT_FALSE(port->drain());
}

} // namespace tavrel::test
