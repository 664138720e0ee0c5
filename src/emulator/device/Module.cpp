/*
 * Passes bytes and time from the host to the packet loop and the commands, and lets the results
 * out again. feed and tick store the time, run the parts and end in flush, which empties the
 * shared answer buffer into the sink and reports changes. The other methods mostly check a range
 * and read or set the state held in ModuleImpl.
 */
#include "Module.h"

#include "ModuleImpl.h"

#include <algorithm>

namespace tavrel::module {

Module::Module(ModuleConfig config) : m_impl(std::make_unique<ModuleImpl>(config)) {}
// Defined here because destroying the unique_ptr needs the whole ModuleImpl, which the header only
// declares.
Module::~Module() = default;

void Module::setSink(Sink sink)
{
    m_impl->m_sink = std::move(sink);
}

void Module::feed(const std::uint8_t* data, std::size_t n, std::int64_t nowMs)
{
    // Stored before any byte is handled, since adcNow and pinLevelsNow work from this time.
    m_impl->m_state.nowMs = nowMs;
    m_impl->m_commands.advance(nowMs);
    for (std::size_t i = 0; i < n; ++i)
        m_impl->m_loop.take(data[i], nowMs, m_impl->m_out);
    flush();
}

void Module::tick(std::int64_t nowMs)
{
    m_impl->m_state.nowMs = nowMs;
    m_impl->m_loop.expire(nowMs);
    m_impl->m_commands.advance(nowMs);
    flush();
}

void Module::reset()
{
    m_impl->m_loop.reset(); // a transfer under way lets go of its file first
    m_impl->m_card.close();
    // Answers not yet sent are dropped, so the flush below only reports the change.
    m_impl->m_out.clear();
    m_impl->m_state.powerOn();
    // Must follow powerOn, which puts changed back to false; otherwise onChange would not hear of
    // the black screen.
    m_impl->m_state.changed = true;
    flush();
}

void Module::flush()
{
    Bytes& out = m_impl->m_out;
    // Without a sink the answers are dropped, not kept for a later one.
    if (!out.empty() && m_impl->m_sink)
        m_impl->m_sink(out.data(), out.size());
    out.clear();
    if (m_impl->m_state.changed) {
        // Cleared before the callback, so that a change made inside onChange is not wiped
        // afterwards.
        m_impl->m_state.changed = false;
        if (onChange)
            onChange();
    }
}

const Framebuffer& Module::screen() const
{
    return m_impl->m_state.screen;
}

int Module::dac(int channel) const
{
    if (channel < 0 || channel > 1)
        return 0;
    return m_impl->m_state.dac[static_cast<std::size_t>(channel)];
}

void Module::setAdc(int channel, int value)
{
    if (channel < 0 || channel > 3)
        return;
    // The fixed value may go up to 65535; the limit of 1023 in Motion applies only while the
    // channel moves.
    m_impl->m_state.adc[static_cast<std::size_t>(channel)] = std::clamp(value, 0, 65535);
}

int Module::adc(int channel) const
{
    if (channel < 0 || channel > 3)
        return 0;
    return m_impl->m_state.adc[static_cast<std::size_t>(channel)];
}

std::uint8_t Module::pinLevels() const
{
    // Uses the input levels as set, without the toggling that pinLevelsNow adds.
    return m_impl->m_state.pinLevels();
}
std::uint8_t Module::pinDirections() const
{
    return m_impl->m_state.pinDirections;
}

void Module::setInputLevel(int pin, bool high)
{
    if (pin < 16 || pin > 23)
        return;
    const auto bit = static_cast<std::uint8_t>(1u << (pin - 16));
    std::uint8_t& levels = m_impl->m_state.inputLevels;
    // Pin 18 is bit 2. The level is stored even for an output pin, but pinLevels shows it only
    // once the pin is an input.
    levels = static_cast<std::uint8_t>(high ? levels | bit : levels & ~bit);
    m_impl->m_state.changed = true;
    flush();
}

void Module::setAdcWave(int channel, const AdcWave& wave)
{
    m_impl->m_state.motion.setWave(channel, wave);
}

AdcWave Module::adcWave(int channel) const
{
    return m_impl->m_state.motion.wave(channel);
}

void Module::setPinToggle(int pin, std::int64_t periodMs)
{
    m_impl->m_state.motion.setToggle(pin, periodMs);
}

std::int64_t Module::pinToggle(int pin) const
{
    return m_impl->m_state.motion.toggle(pin);
}

int Module::adcAt(int channel, std::int64_t nowMs) const
{
    if (channel < 0 || channel > 3)
        return 0;
    return m_impl->m_state.motion.adcAt(channel, adc(channel), nowMs);
}

Module::Tone Module::lastTone() const
{
    const DeviceState& s = m_impl->m_state;
    return {s.toneFrequency, s.toneDuration, s.toneAttenuation, s.anyTone};
}

} // namespace tavrel::module
