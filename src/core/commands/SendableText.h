#pragma once

#include "protocol/Operator.h"

#include <string>

namespace tavrel {

// The message that names a character which would go out as byte 0.
std::string zeroCharacterMessage(char32_t character);

// The check every text and card name passes before it is sent: a character
// whose code AND 127 is 0 would end the text early, and the module would read
// the rest as a command of its own. Such a text is refused with a message
// naming the character; returns true when it was refused.
bool refuseZeroCharacter(const std::string& utf8, Operator& op);

} // namespace tavrel
