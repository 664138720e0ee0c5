/*
 * Owns the parts behind Module and wires them together, with one state and one card shared by
 * them.
 */
#pragma once

#include "Commands.h"
#include "DeviceState.h"
#include "Module.h"
#include "PacketLoop.h"
#include "SdCard.h"

namespace tavrel::module {

class ModuleImpl {
public:
    explicit ModuleImpl(const ModuleConfig& config)
        : m_card(config.sdFolder), m_commands(m_state, m_card, config.nakAll, config.printScreenMs),
          m_loop(m_commands, Commands::Source::Line)
    {
    }

    // Members are built in this order and destroyed in reverse: the commands need the state and
    // card, and the loop needs the commands.
    DeviceState m_state;
    SdCard m_card;
    Commands m_commands;
    PacketLoop m_loop;
    Module::Sink m_sink;
    Bytes m_out;
};

} // namespace tavrel::module
