#pragma once

#include "commands/CommandResult.h"

#include <cstddef>
#include <string>

namespace tavrel {

// Names of card files: at most 12 characters, as the window counts them.
constexpr std::size_t kSdNameMax = 12;

bool isLongSdName(const std::string& name);

// The check the name commands repeat after their dialog: a longer name shows
// "Long filenames are not supported at this time." and nothing is sent; so
// does a name with a character that would go out as 0 (refuseUnsendableCharacter).
// Returns true when the name was refused.
bool refuseLongSdName(const std::string& name, Operator& op);

// A packet for a named card file: the head, the name's bytes (code AND 127), then 0.
Bytes namedPacket(char operation, const std::string& name);

// The name's bytes followed by its 0 terminator, appended to buf.
void appendName(Bytes& buf, const std::string& name);

// The common ending of the card commands: one write without discarding
// first, the status window replaced by the wrapped log line under `label`,
// then the reply reader.
Answer sendWrappedAndReply(CommandContext& ctx, const std::string& label, const Bytes& buf);

} // namespace tavrel
