#pragma once

#include "TextOperator.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// The line that follows a refusal's message box with the value and the range
// (or the file and the reason): "the point X 400, Y 10 is off the screen: X is
// 0 to 319, Y 0 to 239". Nothing when the refusal said all there is.
std::optional<std::string> refusalDetail(const std::string& command,
                                         const std::vector<std::string>& args,
                                         const CommandRecord& record);

} // namespace tavrel
