// A reset module answers and shows exactly what a module fresh from power-on does.
#include "ModuleHarness.h"

#include <gmock/gmock.h>

#include <cstring>

namespace tavrel::test {
namespace {

using ::testing::ElementsAre;

// What was under way or changed when the module was reset.
struct Before {
    const char* name;
    std::vector<Bytes> sends;
    std::vector<std::pair<std::string, Bytes>> files; // put on the card first
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows its name rather than
// a dump of the struct's bytes.
void PrintTo(const Before& b, std::ostream* os)
{
    *os << b.name;
}

// Everything a window shows and the answers to a few commands that read or
// use what the module holds: pins, the foreground colour, the open file.
struct Observed {
    std::vector<std::uint16_t> screen;
    std::vector<int> settings;
    Bytes answers;

    bool operator==(const Observed& o) const
    {
        return screen == o.screen && settings == o.settings && answers == o.answers;
    }
};

// The screen and settings are copied before the probes go out, because the probes themselves draw
// and clear. Their order matters too: a pixel is set at (10, 20) and read back to reveal the
// foreground colour, then the screen is cleared and the same pixel is read again. The module is
// left changed, so a second call would not start from the same state.
Observed observe(ModuleHarness& h)
{
    Observed o;
    const std::uint16_t* px = h.module.screen().data();
    o.screen.assign(px, px + 320 * 240);
    const Module::Tone t = h.module.lastTone();
    o.settings = {h.module.dac(0), h.module.dac(1), h.module.adc(0),      h.module.adc(1),
                  h.module.adc(2), h.module.adc(3), h.module.pinLevels(), h.module.pinDirections(),
                  t.frequency,     t.duration,      t.attenuation,        t.any ? 1 : 0};
    for (const Bytes& probe : std::vector<Bytes>{{126, 65, 71},
                                                 {126, 83, 114, 3},
                                                 {126, 68, 83, 10, 0, 20, 0},
                                                 {126, 71, 82, 10, 0, 20, 0},
                                                 {126, 71, 69},
                                                 {126, 71, 82, 10, 0, 20, 0}}) {
        const Bytes a = h.send(probe);
        o.answers.insert(o.answers.end(), a.begin(), a.end());
    }
    return o;
}

class ModuleReset : public ::testing::TestWithParam<Before> {};

TEST_P(ModuleReset, LeavesTheModuleAsAtPowerOn)
{
    ModuleHarness fresh;
    const Observed expected = observe(fresh);
    // Checks the reference itself, since two equally wrong modules would still compare equal. The
    // 15 refuses the read with no file open, 6 255 255 255 is the drawn pixel in white, and the
    // closing 6 0 0 0 is that pixel after the clear.
    ASSERT_THAT(expected.answers, ElementsAre(6, 0, 0, 15, 6, 6, 255, 255, 255, 6, 6, 0, 0, 0));

    ModuleHarness h;
    for (const auto& [name, data] : GetParam().files)
        h.folder.put(name, data);
    // These inputs are set in every case, so even "nothing" gives the reset something to undo.
    h.module.setAdc(1, 100);
    h.module.setInputLevel(17, true);
    for (const Bytes& b : GetParam().sends)
        h.send(b);
    int changes = 0;
    // Installed after the sends so that only the reset is counted, and checked before observe(),
    // whose probes draw as well.
    h.module.onChange = [&] { ++changes; };
    h.module.reset();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(observe(h) == expected);
    // A transfer cut off by the reset leaves no temporary file behind.
    for (const auto& e : std::filesystem::directory_iterator(h.folder.card()))
        EXPECT_LE(e.path().filename().string().size(), 12u) << e.path();
}

// The length goes low byte first and fits in one byte here. "sendingAFile" announces 200, then
// starts a block of 100 but supplies only three of its bytes, so the reset falls inside a block.
Bytes sendRequest(const std::string& name, std::uint8_t length)
{
    Bytes b = withName({126, 83, 83}, name);
    b.insert(b.end(), {length, 0, 0, 0});
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Module, ModuleReset,
    ::testing::Values(
        Before{"nothing", {}, {}},
        Before{"drawnInNewColours",
               {{126, 71, 70, 255, 128, 0},
                {126, 71, 66, 0, 0, 255},
                {126, 68, 83, 10, 0, 20, 0},
                {126, 71, 69},
                {126, 68, 83, 11, 0, 20, 0}},
               {}},
        Before{"auxiliarySet",
               {{126, 65, 68, 0, 100, 0},
                {126, 65, 68, 1, 7, 0},
                {126, 65, 83, 20, 1, 1},
                {126, 65, 84, 184, 1, 244, 1, 3}},
               {}},
        Before{"halfAPacket", {{126, 68, 83, 10}}, {}},
        Before{"fileOpenForReading", {withName({126, 83, 82}, "A.TXT")}, {{"A.TXT", {1, 2, 3}}}},
        Before{"fileOpenForWriting", {withName({126, 83, 87}, "B.TXT")}, {}},
        Before{"sendingAFile", {sendRequest("C.TXT", 200), {100, 1, 2, 3}}, {}},
        Before{"gettingAFile", {withName({126, 83, 70}, "A.TXT")}, {{"A.TXT", {1, 2, 3}}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrel::test
