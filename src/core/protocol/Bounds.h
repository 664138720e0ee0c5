#pragma once

#include "protocol/Operator.h"

#include <cstdint>

namespace tavrel {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

// A point the module's screen does not have: x outside 0..319 or y outside 0..239.
constexpr bool IsOutOfBounds(std::int32_t x, std::int32_t y)
{
    return x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight;
}

// The bounds error report: the message box "Pixel out of bounds!" (caption
// "Set Pixel Error"), then the status text "Set pixel bounds error.".
// Returns Outcome::Refused for the caller to hand on.
inline Outcome reportOutOfBounds(Operator& op)
{
    op.message("Pixel out of bounds!", "Set Pixel Error");
    op.setStatus("Set pixel bounds error.");
    return Outcome::Refused;
}

} // namespace tavrel
