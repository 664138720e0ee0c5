#pragma once

#include "protocol/Operator.h"

#include <string>

namespace tavrel {

// The whole-file transfers' name rule, stricter than the card commands' 12
// characters: the file name (no folder) split at its last dot may have at most
// 8 characters before it and 3 after it. Without a dot the whole name is the
// name part. Folders along the path are not limited.
bool isTransferName(const std::string& fileName);

// Tells the operator why a transfer of `fileName` cannot start (too long for
// the rule above, or a character that would go out as 0) and returns true;
// false when the name may go out.
bool refuseTransferName(const std::string& fileName, Operator& op);

// The message refuseTransferName() would show for `fileName`, or empty when
// the name may go out: for checking many names before any is sent.
std::string transferNameRefusal(const std::string& fileName);

} // namespace tavrel
