// ADC channels that follow a wave and input pins that toggle, as the module
// answers them at given times.
#include "ModuleHarness.h"

#include <set>

namespace tavrel::test {

namespace {

int readAdc(ModuleHarness& h, int channel)
{
    const Bytes answer = h.send({126, 65, 65, static_cast<std::uint8_t>(channel)});
    EXPECT_EQ(answer.size(), 3u);
    EXPECT_EQ(answer.back(), 6);
    return answer[0] + 256 * answer[1];
}

std::uint8_t readPins(ModuleHarness& h)
{
    // A failed EXPECT does not end the function, so a short answer yields 0 instead of a read past
    // its end.
    const Bytes answer = h.send({126, 65, 71});
    EXPECT_EQ(answer.size(), 2u);
    return answer.size() == 2 ? answer[1] : 0;
}

} // namespace

// At 250 ms channel 1 is an eighth into its period: 512 + 300 x 0.707 = 724. Channel 3 is then at
// its peak, where 768 + 400 = 1168 is clipped to 1023.
TEST(Motion, ASineMovesAroundTheFixedValueAndIsClipped)
{
    ModuleHarness h;
    h.module.setAdcWave(1, {AdcWave::Shape::Sine, 300, 2000}); // fixed at 512
    h.module.setAdcWave(3, {AdcWave::Shape::Sine, 400, 1000}); // fixed at 768
    struct Case {
        std::int64_t atMs;
        int x;
        int z;
    };
    const Case cases[] = {
        {0, 512, 768},    {250, 724, 1023}, {500, 812, 768},
        {1000, 512, 768}, {1500, 212, 768}, {1750, 300, 368},
    };
    for (const Case& c : cases) {
        h.nowMs = c.atMs;
        EXPECT_EQ(readAdc(h, 1), c.x) << c.atMs;
        EXPECT_EQ(readAdc(h, 3), c.z) << c.atMs;
        EXPECT_EQ(readAdc(h, 0), 0) << "a channel without a wave stays fixed";
    }
    h.module.reset();
    h.nowMs = 500;
    EXPECT_EQ(readAdc(h, 1), 812) << "a reset keeps the wave";
}

// With 512 as the middle and an amplitude of 50, the values lie between 462 and 562. Fifty periods
// are sampled, each at its first and last millisecond.
TEST(Motion, NoiseStaysWithinItsAmplitudeAndChangesEachPeriod)
{
    ModuleHarness h;
    h.module.setAdcWave(2, {AdcWave::Shape::Noise, 50, 100}); // fixed at 512
    std::set<int> values;
    for (std::int64_t t = 0; t < 5000; t += 100) {
        h.nowMs = t;
        const int v = readAdc(h, 2);
        EXPECT_GE(v, 462);
        EXPECT_LE(v, 562);
        h.nowMs = t + 99;
        EXPECT_EQ(readAdc(h, 2), v) << "steady within a period";
        values.insert(v);
    }
    EXPECT_GT(values.size(), 30u);
    EXPECT_LT(*values.begin(), 480);
    EXPECT_GT(*values.rbegin(), 544);
}

// Pin 17 is bit 0x02 and starts low; pin 20 is bit 0x10 and starts high. At 1000 ms pin 17 has
// flipped four times and is low again, while pin 20 has flipped once, which gives 0x00.
TEST(Motion, ATogglingInputFlipsEachPeriodAndAnOutputDoesNot)
{
    ModuleHarness h;
    h.module.setPinToggle(17, 250);
    h.module.setPinToggle(20, 1000);
    h.module.setInputLevel(20, true);
    const std::pair<std::int64_t, std::uint8_t> cases[] = {
        {0, 0x10}, {249, 0x10}, {250, 0x12}, {500, 0x10}, {1000, 0x00}, {1250, 0x02},
    };
    for (const auto& [at, levels] : cases) {
        h.nowMs = at;
        EXPECT_EQ(readPins(h), levels) << at;
    }
    h.send({126, 65, 83, 17, 1, 0}); // P17 an output, low
    // The clock goes back to a time at which pin 17 read high as an input; as an output it stays
    // low.
    h.nowMs = 250;
    EXPECT_EQ(readPins(h), 0x10);
}

} // namespace tavrel::test
