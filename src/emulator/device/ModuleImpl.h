#pragma once

#include "Module.h"

namespace tavrel::module {

class ModuleImpl {
public:
    explicit ModuleImpl(ModuleConfig config) : m_config(std::move(config)) {}
    ModuleConfig m_config;
    Module::Sink m_sink;
    Framebuffer m_screen;
};

} // namespace tavrel::module
