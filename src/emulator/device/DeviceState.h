#pragma once

#include "Framebuffer.h"
#include "Motion.h"

#include <array>
#include <cstdint>

namespace tavrel::module {

// Everything of the module a window can show or set, but the screen: each
// member starts as it is at power-on.
struct DeviceSettings {
    std::uint16_t foreground = 0xFFFF;
    std::uint16_t background = 0x0000;
    std::array<int, 2> dac{255, 0};           // the backlight starts fully on
    std::array<int, 4> adc{0, 512, 512, 768}; // spare, then the accelerometer at rest, 1 g on Z
    std::uint8_t pinDirections = 0;           // 1 = output; bit 0 is P16
    std::uint8_t outputLevels = 0;
    std::uint8_t inputLevels = 0;
    int toneFrequency = 0;
    int toneDuration = 0;
    int toneAttenuation = 0;
    bool anyTone = false;
    bool changed = false;

    std::uint8_t pinLevels() const
    {
        return static_cast<std::uint8_t>((outputLevels & pinDirections) |
                                         (inputLevels & ~pinDirections));
    }
};

struct DeviceState : DeviceSettings {
    Framebuffer screen;
    // The moving inputs outlast a reset: they stand for the world around the module.
    Motion motion;
    std::int64_t nowMs = 0; // the module's time when it last heard a byte or a tick

    int adcNow(int channel) const
    {
        return motion.adcAt(channel, adc[static_cast<std::size_t>(channel)], nowMs);
    }
    std::uint8_t pinLevelsNow() const
    {
        return static_cast<std::uint8_t>(
            (outputLevels & pinDirections) |
            (motion.inputLevelsAt(inputLevels, nowMs) & ~pinDirections));
    }

    // Back to power-on, keeping the screen's memory: a black screen and every
    // setting as it starts.
    void powerOn()
    {
        static_cast<DeviceSettings&>(*this) = DeviceSettings{};
        screen.fill(0);
    }
};

} // namespace tavrel::module
