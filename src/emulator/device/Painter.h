#pragma once

#include "Font.h"
#include "Framebuffer.h"

#include <cstdint>
#include <vector>

namespace tavrel::module {

struct Point {
    int x;
    int y;
};

// How a closed shape is drawn: its outline only, filled with the foreground
// colour, or filled with the background colour inside a foreground outline.
enum class Fill { Outline, Solid, Background };

// The module's drawing algorithms. Every point may lie anywhere; only what
// falls on the screen is drawn.
class Painter {
public:
    explicit Painter(Framebuffer& screen) : m_screen(screen) {}

    void pixel(Point p, std::uint16_t colour);
    // Bresenham, both ends drawn.
    void line(Point a, Point b, std::uint16_t colour);
    void polyline(const std::vector<Point>& points, std::uint16_t colour);
    void triangle(const Point (&corners)[3], Fill fill, std::uint16_t fg, std::uint16_t bg);
    // Corners in any order.
    void rectangle(Point a, Point b, Fill fill, std::uint16_t fg, std::uint16_t bg);
    // Midpoint circle; radius 0 is the centre pixel alone.
    void circle(Point centre, int radius, Fill fill, std::uint16_t fg, std::uint16_t bg);
    // One glyph with its top-left corner at origin; a transparent glyph leaves
    // the pixels it does not set alone.
    void glyph(const Font& font, Point origin, std::uint8_t code, std::uint16_t fg,
               std::uint16_t bg, bool transparent);

private:
    Framebuffer& m_screen;
};

} // namespace tavrel::module
