#pragma once

#include "Framebuffer.h"
#include "Motion.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavrel::module {

struct ModuleConfig {
    std::string sdFolder; // the SD card's host folder (must exist)
    bool nakAll = false;  // fault mode: answer every command with 15 and do nothing else
    // How long Print Screen takes to write its file (the module: about 35 s);
    // 0 writes it at once.
    std::int64_t printScreenMs = 0;
};

class ModuleImpl;

// The display module in software: bytes in from the line, answers out through
// the sink, a screen, a backlight and the auxiliary pins for a window to show.
class Module {
public:
    explicit Module(ModuleConfig config);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    using Sink = std::function<void(const std::uint8_t* data, std::size_t n)>;
    void setSink(Sink sink);
    // Bytes from the line; answers go out through the sink before this returns.
    void feed(const std::uint8_t* data, std::size_t n, std::int64_t nowMs);
    // Drops a packet whose bytes stopped coming for a second and times out conversations.
    void tick(std::int64_t nowMs);
    // Power off and on again: a black screen, every setting and input as it
    // starts, no packet or transfer under way and no file open. The card keeps
    // its files; the sink and onChange stay.
    void reset();

    const Framebuffer& screen() const;
    int dac(int channel) const; // 0..255, channel 0 is the backlight
    void setAdc(int channel, int value);
    int adc(int channel) const;             // 0 spare, 1..3 accelerometer X, Y, Z
    std::uint8_t pinLevels() const;         // bit 0 = P16 .. bit 7 = P23
    std::uint8_t pinDirections() const;     // 1 = output
    void setInputLevel(int pin, bool high); // pin 16..23, inputs only
    // A channel that moves around its fixed value, and an input pin that
    // toggles (periodMs 0: it stays); both kept through a reset.
    void setAdcWave(int channel, const AdcWave& wave);
    AdcWave adcWave(int channel) const;
    void setPinToggle(int pin, std::int64_t periodMs);
    std::int64_t pinToggle(int pin) const;
    // What the channel answers at that time.
    int adcAt(int channel, std::int64_t nowMs) const;

    struct Tone {
        int frequency;
        int duration;
        int attenuation;
        bool any;
    };
    Tone lastTone() const;

    // Called after anything visible changed (screen, pins, dac, tone).
    std::function<void()> onChange;

private:
    // Hands the answers to the sink and tells the window what changed.
    void flush();

    std::unique_ptr<ModuleImpl> m_impl;
};

} // namespace tavrel::module
