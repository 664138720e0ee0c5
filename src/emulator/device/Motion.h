#pragma once

#include <array>
#include <cstdint>

namespace tavrel::module {

// How an ADC channel moves around its fixed value: not at all, a sine, or
// noise (a new random offset each period), `amplitude` either way.
struct AdcWave {
    enum class Shape { Fixed, Sine, Noise };
    Shape shape = Shape::Fixed;
    int amplitude = 0;
    std::int64_t periodMs = 0;
};

// The moving inputs of the module: ADC channels that follow a wave and input
// pins that toggle, as functions of the time, so that what the module answers
// depends only on when it was asked. A moving channel is clipped to 0..1023.
class Motion {
public:
    void setWave(int channel, const AdcWave& wave);
    AdcWave wave(int channel) const;
    // The level of an input pin (16..23) flips every periodMs; 0 for never.
    void setToggle(int pin, std::int64_t periodMs);
    std::int64_t toggle(int pin) const;

    int adcAt(int channel, int fixed, std::int64_t nowMs) const;
    std::uint8_t inputLevelsAt(std::uint8_t fixed, std::int64_t nowMs) const;

private:
    std::array<AdcWave, 4> m_waves{};
    std::array<std::int64_t, 8> m_toggles{};
};

} // namespace tavrel::module
