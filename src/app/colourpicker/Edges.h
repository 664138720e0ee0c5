#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace tavrel::edges {

// The classic 3-D borders, two pixels wide, in the application palette's
// shades: button highlight = Light, 3-D light = Midlight, button shadow =
// Dark, dark 3-D shadow = Shadow.
enum class Edge { Raised, Sunken, Etched };

// Two pixels: the system's 3-D edge width and height.
constexpr int kEdge = 2;

void drawEdge(QPainter& p, const QRect& r, Edge edge, const QPalette& pal);

// The right side of an etched edge only: the divider between two areas.
void drawEtchedRight(QPainter& p, const QRect& r, const QPalette& pal);

// A one-pixel outline just inside r.
void frameRect(QPainter& p, const QRect& r, const QColor& colour);

} // namespace tavrel::edges
