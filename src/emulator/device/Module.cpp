#include "Module.h"

#include "ModuleImpl.h"

namespace tavrel::module {

Module::Module(ModuleConfig config) : m_impl(std::make_unique<ModuleImpl>(std::move(config))) {}
Module::~Module() = default;

void Module::setSink(Sink sink) { m_impl->m_sink = std::move(sink); }
void Module::feed(const std::uint8_t*, std::size_t, std::int64_t) {}
void Module::tick(std::int64_t) {}
const Framebuffer& Module::screen() const { return m_impl->m_screen; }
int Module::dac(int channel) const { return channel == 0 ? 255 : 0; }
void Module::setAdc(int, int) {}
int Module::adc(int) const { return 0; }
std::uint8_t Module::pinLevels() const { return 0; }
std::uint8_t Module::pinDirections() const { return 0; }
void Module::setInputLevel(int, bool) {}
Module::Tone Module::lastTone() const { return {0, 0, 0, false}; }

} // namespace tavrel::module
