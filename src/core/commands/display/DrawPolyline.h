#pragma once

#include "commands/display/Drawing.h"

#include <vector>

namespace tavrel {

constexpr int kMinVertices = 3;
constexpr int kMaxVertices = 7;

struct PolylineParams {
    std::vector<Point> vertices; // the n vertices sent, 3 to 7
};

// Draw Polyline: the vertices through the bounds rule, then 126, 68, 80
// ('~', 'D', 'P'), n, then x, y of each vertex (4 + 4n bytes); log
// "Draw Polyline: " with the comma-blank byte list; ReadReply. A count
// outside 3 to 7 is refused: the module could not tell where the packet ends.
CommandResult drawPolyline(const PolylineParams& params, CommandContext& ctx);

} // namespace tavrel
