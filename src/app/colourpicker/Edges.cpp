/*
 * Draws 3-D borders and outlines as filled strips one pixel thick. A full edge is two nested
 * rings, the outer on the rectangle's own border pixels and the inner one pixel further in, and
 * the choice of shades for each ring makes it look raised, sunken or etched.
 */
#include "colourpicker/Edges.h"

namespace tavrel::edges {

namespace {

// One ring of a border: top and left lines in one shade, then bottom and right
// in the other, which so owns the top-right and bottom-left corners.
void drawRing(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    // A rectangle 2 pixels wide leaves an inner ring of width 0, which is skipped here.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

} // namespace

void drawEdge(QPainter& p, const QRect& r, Edge edge, const QPalette& pal)
{
    const QColor light = pal.color(QPalette::Light);
    const QColor midlight = pal.color(QPalette::Midlight);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor shadow = pal.color(QPalette::Shadow);
    const QRect inner = r.adjusted(1, 1, -1, -1);
    switch (edge) {
    case Edge::Raised:
        drawRing(p, r, midlight, shadow);
        drawRing(p, inner, light, dark);
        break;
    case Edge::Sunken:
        drawRing(p, r, dark, light);
        drawRing(p, inner, shadow, midlight);
        break;
    // The inner ring swaps the shades of the outer one, which makes the line look like a groove.
    case Edge::Etched:
        drawRing(p, r, dark, light);
        drawRing(p, inner, light, dark);
        break;
    }
}

void drawEtchedRight(QPainter& p, const QRect& r, const QPalette& pal)
{
    // For a rectangle whose right() is 99, the light line is at x = 99 and the dark one at 98.
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), pal.color(QPalette::Light));
    p.fillRect(QRect(r.right() - 1, r.top(), 1, r.height()), pal.color(QPalette::Dark));
}

void frameRect(QPainter& p, const QRect& r, const QColor& colour)
{
    drawRing(p, r, colour, colour);
}

} // namespace tavrel::edges
