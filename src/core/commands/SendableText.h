#pragma once

#include "protocol/Operator.h"

#include <string>

namespace tavrel {

// The message that names a character which would go out as byte 0.
std::string zeroCharacterMessage(char32_t character);

// The message that names a character above 127, which the module's font lacks.
std::string fontlessCharacterMessage(char32_t character);

// The check every text and card name passes before it is sent: a character
// whose code AND 127 is 0 would end the text early, and the module would read
// the rest as a command of its own; any other character above 127 would go
// out as another letter (its code AND 127). Such a text is refused with a
// message naming the character; returns true when it was refused.
bool refuseUnsendableCharacter(const std::string& utf8, Operator& op);

} // namespace tavrel
