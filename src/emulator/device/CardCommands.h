#pragma once

#include "Conversation.h"
#include "DeviceState.h"
#include "ScreenPrint.h"
#include "SdCard.h"

#include <memory>

namespace tavrel::module {

// The card's commands (group 'S') but Run Program, which needs the whole
// command set and lives there.
class CardCommands {
public:
    CardCommands(DeviceState& state, SdCard& card, std::int64_t printMs)
        : m_state(state), m_card(card), m_print(printMs)
    {
    }

    // One whole packet; answers go to out. A whole-file transfer returns its conversation.
    std::unique_ptr<Conversation> execute(const Bytes& packet, Bytes& out);
    // Time goes on: a Print Screen under way writes more of its file.
    void advance(std::int64_t nowMs) { m_print.advance(m_card, nowMs); }

private:
    bool showBitmap(const Bytes& p);
    bool printScreen(const std::string& name);
    void readData(std::size_t count, Bytes& out);
    std::unique_ptr<Conversation> receive(const Bytes& p, Bytes& out);
    std::unique_ptr<Conversation> send(const std::string& name, Bytes& out);

    DeviceState& m_state;
    SdCard& m_card;
    Bytes m_printBuffer; // Print Screen's file, its memory kept between prints
    ScreenPrint m_print;
};

} // namespace tavrel::module
