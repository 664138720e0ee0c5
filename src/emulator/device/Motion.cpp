/*
 * Works out moving ADC values and toggling pins from the time alone. No counter or random state is
 * kept, so asking twice for the same time gives the same answer. The setters ignore channels and
 * pins out of range and turn periods of 0 or less into no motion, so periodNumber is never called
 * with a period of 0.
 */
#include "Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrel::module {

namespace {

// A well-mixed 64-bit value from a channel and a period's number, so that the
// noise is the same whenever the same period is asked about.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Whole periods since time 0, rounded down also before it.
std::int64_t periodNumber(std::int64_t nowMs, std::int64_t periodMs)
{
    const std::int64_t n = nowMs / periodMs;
    // Division rounds towards zero, so times before 0 need a step down: with a period of 1000, -1
    // gives period -1, while -1000 divides evenly and stays -1.
    return nowMs < 0 && n * periodMs != nowMs ? n - 1 : n;
}

double offset(const AdcWave& w, int channel, std::int64_t nowMs)
{
    if (w.shape == AdcWave::Shape::Sine) {
        // The part of the period gone by, from 0 up to 1: at 250 ms of 1000 it is 0.25, the peak
        // of the sine.
        const double phase =
            static_cast<double>(nowMs - periodNumber(nowMs, w.periodMs) * w.periodMs) /
            static_cast<double>(w.periodMs);
        return w.amplitude * std::sin(2 * std::numbers::pi * phase);
    }
    // The channel goes into the top byte so that channels with the same period get different
    // noise.
    const std::uint64_t r = mix((static_cast<std::uint64_t>(channel) << 56) ^
                                static_cast<std::uint64_t>(periodNumber(nowMs, w.periodMs)));
    // 53 bits fit a double exactly, so the result cannot round up to 1.
    const double unit = static_cast<double>(r >> 11) / static_cast<double>(1ull << 53); // [0, 1)
    return w.amplitude * (2 * unit - 1);
}

} // namespace

void Motion::setWave(int channel, const AdcWave& wave)
{
    if (channel < 0 || channel > 3)
        return;
    AdcWave w = wave;
    if (w.periodMs <= 0)
        w.shape = AdcWave::Shape::Fixed;
    m_waves[static_cast<std::size_t>(channel)] = w;
}

AdcWave Motion::wave(int channel) const
{
    return channel < 0 || channel > 3 ? AdcWave{} : m_waves[static_cast<std::size_t>(channel)];
}

void Motion::setToggle(int pin, std::int64_t periodMs)
{
    if (pin >= 16 && pin <= 23)
        m_toggles[static_cast<std::size_t>(pin - 16)] = std::max<std::int64_t>(periodMs, 0);
}

std::int64_t Motion::toggle(int pin) const
{
    return pin < 16 || pin > 23 ? 0 : m_toggles[static_cast<std::size_t>(pin - 16)];
}

int Motion::adcAt(int channel, int fixed, std::int64_t nowMs) const
{
    const AdcWave w = wave(channel);
    if (w.shape == AdcWave::Shape::Fixed)
        return fixed;
    const long moved = std::lround(fixed + offset(w, channel, nowMs));
    // A fixed value of 1000 with an offset of 50 gives 1023. A channel that does not move has
    // returned above, unclipped.
    return static_cast<int>(std::clamp(moved, 0L, 1023L));
}

std::uint8_t Motion::inputLevelsAt(std::uint8_t fixed, std::int64_t nowMs) const
{
    std::uint8_t levels = fixed;
    for (int bit = 0; bit < 8; ++bit) {
        const std::int64_t period = m_toggles[static_cast<std::size_t>(bit)];
        // Odd periods flip the level: with 500 ms, time 700 lies in period 1 and is flipped, time
        // 1200 in period 2 and is as set.
        if (period > 0 && (periodNumber(nowMs, period) & 1) != 0)
            levels = static_cast<std::uint8_t>(levels ^ (1u << bit));
    }
    return levels;
}

} // namespace tavrel::module
