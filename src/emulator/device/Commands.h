#pragma once

#include "CardCommands.h"
#include "Conversation.h"
#include "DeviceState.h"
#include "DisplayCommands.h"
#include "SdCard.h"

#include <memory>
#include <string>

namespace tavrel::module {

// Every command of the module, by its group and operation.
class Commands {
public:
    Commands(DeviceState& state, SdCard& card, bool nakAll, std::int64_t printMs);

    // Where a packet came from: the line, or a program file on the card. A
    // program cannot start a file transfer or another program.
    enum class Source { Line, Card };

    // One whole packet; answers go to out. A command that goes on returns its conversation.
    std::unique_ptr<Conversation> execute(const Bytes& packet, Bytes& out, Source source);
    std::string identity() const;
    // Time goes on for work the module does on its own (a Print Screen).
    void advance(std::int64_t nowMs) { m_cardCommands.advance(nowMs); }

private:
    void auxiliary(const Bytes& p, Bytes& out);
    bool runProgram(const std::string& name);

    DeviceState& m_state;
    SdCard& m_card;
    bool m_nakAll;
    DisplayCommands m_display;
    CardCommands m_cardCommands;
};

} // namespace tavrel::module
