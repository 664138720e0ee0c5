// What a reading command returns as data, for every front end alike: the
// answer as read (ack, nak, another byte, silence, a short answer), the
// values read and the message boxes shown, against a table of answers.
#include "CommandBench.h"
#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/display/DeviceInfo.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/sd/ReadFromFile.h"
#include "commands/sd/ViewDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::test {

namespace {

using Reader = std::function<CommandResult(CommandContext&)>;

// The value a case expects, as text: "" when none was read.
using ValueText = std::function<std::string(const CommandValues&)>;

// Puts the channel before the value, so that a value filed under the wrong channel fails too. An
// empty text means that no value was read.
std::string adcText(const CommandValues& v)
{
    return v.adc ? std::to_string(v.adc->channel) + ":" + std::to_string(v.adc->value) : "";
}
// The highest bit is the first digit: 0x01 becomes 00000001.
std::string pinsText(const CommandValues& v)
{
    return v.pins ? pinLevelDigits(*v.pins) : "";
}
std::string pixelText(const CommandValues& v)
{
    return v.pixel ? std::to_string(redOf(*v.pixel)) + "," + std::to_string(greenOf(*v.pixel)) +
                         "," + std::to_string(blueOf(*v.pixel))
                   : "";
}
// The brackets keep an identity that was read but is empty, shown as [], apart from one that is
// not there, shown as an empty text.
std::string identityText(const CommandValues& v)
{
    return v.identity ? std::string("[").append(*v.identity).append("]") : std::string();
}
// A missing list and an empty one both give an empty text here, so the sd-dir rows tell them apart
// only by the answer's kind and the outcome.
std::string listingText(const CommandValues& v)
{
    std::string text;
    for (const CardFile& f : v.listing.value_or(std::vector<CardFile>{}))
        text += f.name + "=" + std::to_string(f.size) + ";";
    return text;
}
// Brackets as for the identity: [] says that a byte list was returned with nothing in it.
std::string bytesText(const CommandValues& v)
{
    if (!v.bytesRead)
        return {};
    return std::string("[").append(v.bytesRead->begin(), v.bytesRead->end()).append("]");
}

// Binds a command with fixed parameters to the printer of the one value it fills, so that a single
// loop can run commands of different signatures.
struct Reading {
    const char* name;
    Reader run;
    ValueText value;
};

// Channel 1 is asked for, which is where the 1: in the expected values comes from.
const Reading kAdc{"adc", [](CommandContext& c) { return readAdc(AdcParams{1}, c); }, adcText};
const Reading kPins{"get-pins", [](CommandContext& c) { return getPinStatus(c); }, pinsText};
const Reading kPixel{"read-pixel",
                     [](CommandContext& c) {
                         return readPixelColor({Point{1, 2}}, c);
                     },
                     pixelText};
const Reading kInfo{"device-info", [](CommandContext& c) { return getDeviceInfo({}, c); },
                    identityText};
const Reading kDir{"sd-dir", [](CommandContext& c) { return viewDirectory(c); }, listingText};
const Reading kRead{"sd-read", [](CommandContext& c) { return readFromFile(ReadSdParams{2}, c); },
                    bytesText};

// Kind, status and value are separate columns because a failed reading can still carry a value,
// and a short answer can still carry a status. The reading is held by reference, so it must
// outlive the table; the constants above do.
struct Case {
    const Reading& reading;
    Bytes answer;
    AnswerKind kind;
    std::optional<int> status;
    std::string value;
    Outcome outcome;
};

} // namespace

TEST(CommandResult, EachReadingCommandReturnsTheAnswerAsReadAndTheValuesItRead)
{
    using K = AnswerKind;
    const Outcome done = Outcome::Done;
    const Outcome failed = Outcome::Failed;
    // The place of the status byte decides what a broken answer still tells. ADC sends it last:
    // 0x00, 0x02 gives 512 (low byte first) but no status. Pins and pixel send it first: a lone 6
    // is a short answer with status 6 and no value. A listing ends with 0 and has no status byte,
    // so its good row expects an acknowledgement with nullopt.
    const Case cases[] = {
        {kAdc, {0x00, 0x02, 6}, K::Ack, 6, "1:512", done},
        {kAdc, {15}, K::Nak, 15, "", failed}, // refused in place of its answer
        {kAdc, {0x31, 0x98, 0x87}, K::Other, 0x87, "1:38961", failed},
        {kAdc, {}, K::Silent, std::nullopt, "", failed},
        {kAdc, {0x00, 0x02}, K::Short, std::nullopt, "1:512", failed},
        {kAdc, {0x00}, K::Short, std::nullopt, "", failed},
        {kPins, {6, 0x81}, K::Ack, 6, "10000001", done},
        {kPins, {15}, K::Nak, 15, "", failed},
        {kPins, {15, 0x81}, K::Nak, 15, "10000001", failed},
        {kPins, {200, 0x01}, K::Other, 200, "00000001", failed},
        {kPins, {}, K::Silent, std::nullopt, "", failed},
        {kPins, {6}, K::Short, 6, "", failed},
        {kPixel, {6, 10, 20, 30}, K::Ack, 6, "10,20,30", done},
        {kPixel, {15}, K::Nak, 15, "", failed},
        {kPixel, {22, 34, 84, 26}, K::Other, 22, "34,84,26", failed},
        {kPixel, {}, K::Silent, std::nullopt, "", failed},
        {kPixel, {6, 1}, K::Short, 6, "", failed},
        {kInfo, {'M', '3', 0, 6}, K::Ack, 6, "[M3]", done},
        {kInfo, {0, 15}, K::Nak, 15, "[]", failed},
        {kInfo, {}, K::Silent, std::nullopt, "[]", failed},
        {kDir, {'A', '.', 'T', ' ', '1', '0', 0}, K::Ack, std::nullopt, "A.T=10;", done},
        {kDir, {15}, K::Nak, 15, "", failed},
        {kDir, {}, K::Silent, std::nullopt, "", failed},
        {kDir, {'A', '.', 'T'}, K::Short, std::nullopt, "", failed},
        {kRead, {2, 'h', 'i', 6}, K::Ack, 6, "[hi]", done},
        {kRead, {2, 'h', 'i', 15}, K::Nak, 15, "[hi]", failed},
        {kRead, {}, K::Silent, std::nullopt, "[]", failed},
        {kRead, {2, 'h'}, K::Short, std::nullopt, "[h]", failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reading.name) + " answered " + std::to_string(c.answer.size()) +
                     " bytes");
        // A new bench for each row, so that no unread bytes or recorded events of one row reach
        // the next.
        CommandBench b;
        // Only a write that starts with 126, as the command packets do, gets the row's answer. The
        // test for an empty write must come first, because the first byte is looked at next.
        b.port.respond([&c](FakePort& p, const Bytes& written) {
            if (!written.empty() && written[0] == 126)
                p.feed(c.answer, 1);
        });
        const CommandResult r = c.reading.run(b.ctx);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.answer.kind, c.kind);
        // The status byte is widened to int so that both sides have one type and a failure prints
        // a number, not a character.
        EXPECT_EQ(r.answer.status ? std::optional<int>(*r.answer.status) : std::nullopt, c.status);
        // At least one byte must have arrived for an answer to be short; with none it is silent.
        if (c.kind == AnswerKind::Short) {
            EXPECT_FALSE(r.answer.bytes.empty());
        }
        EXPECT_EQ(c.reading.value(r.values), c.value);
        // The result holds the message boxes the person saw, in order.
        std::vector<std::string> shown;
        // An event reads like "message[Title]: text". Other kinds, such as the viewer's, are
        // passed over, and the text after the first colon and blank is kept for the comparison
        // with the result's own list.
        for (const std::string& e : b.op.events)
            if (e.rfind("message", 0) == 0)
                shown.push_back(e.substr(e.find(": ") + 2));
        EXPECT_EQ(r.messages, shown);
    }
}

TEST(CommandResult, ARefusalBeforeSendingAsksNothingOfTheModule)
{
    CommandBench b;
    // 320 is the first x off the screen. The kind is None and not Silent, because no question was
    // sent that could have gone unanswered.
    const CommandResult r = readPixelColor({Point{320, 0}}, b.ctx);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.answer.kind, AnswerKind::None);
    EXPECT_FALSE(r.values.pixel.has_value());
    EXPECT_TRUE(b.port.writes().empty());
}

} // namespace tavrel::test
