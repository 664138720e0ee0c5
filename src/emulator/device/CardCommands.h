#pragma once

#include "Conversation.h"
#include "DeviceState.h"
#include "SdCard.h"

#include <memory>

namespace tavrel::module {

// The card's commands (group 'S') but Run Program, which needs the whole
// command set and lives there.
class CardCommands {
public:
    CardCommands(DeviceState& state, SdCard& card) : m_state(state), m_card(card) {}

    // One whole packet; answers go to out. A whole-file transfer returns its conversation.
    std::unique_ptr<Conversation> execute(const Bytes& packet, Bytes& out);

private:
    bool showBitmap(const Bytes& p);
    bool printScreen(const std::string& name);
    void readData(std::size_t count, Bytes& out);
    std::unique_ptr<Conversation> receive(const Bytes& p, Bytes& out);
    std::unique_ptr<Conversation> send(const std::string& name, Bytes& out);

    DeviceState& m_state;
    SdCard& m_card;
    Bytes m_printBuffer; // Print Screen's file, its memory kept between prints
};

} // namespace tavrel::module
