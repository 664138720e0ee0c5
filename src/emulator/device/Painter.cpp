/*
 * Turns points, lines, closed shapes and glyphs into framebuffer writes. The line and circle
 * walkers hand each point to a callback, so one walk can either set pixels or record how far a
 * shape reaches on each row. Closed shapes are filled first and outlined afterwards, which keeps
 * the outline in the foreground colour. Coordinates beyond the screen edges are passed on to
 * setPixel and fillSpan, which have to cope with them.
 */
#include "Painter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace tavrel::module {

namespace {

// The leftmost and rightmost x that an outline touches on each screen row;
// filling between them covers the outline and everything inside it.
class RowSpans {
public:
    // An untouched row has its low end above its high end, which is how fill knows to skip it; the
    // first point added sets both ends.
    RowSpans()
    {
        m_low.fill(INT_MAX);
        m_high.fill(INT_MIN);
    }
    void add(int x, int y)
    {
        // Rows off the screen have no slot in the arrays. x is kept as it is, so a shape cut by
        // the left or right edge still fills up to that edge.
        if (y < 0 || y >= Framebuffer::kHeight)
            return;
        m_low[static_cast<std::size_t>(y)] = std::min(m_low[static_cast<std::size_t>(y)], x);
        m_high[static_cast<std::size_t>(y)] = std::max(m_high[static_cast<std::size_t>(y)], x);
    }
    void fill(Framebuffer& screen, std::uint16_t colour) const
    {
        for (int y = 0; y < Framebuffer::kHeight; ++y) {
            const auto row = static_cast<std::size_t>(y);
            if (m_low[row] <= m_high[row])
                screen.fillSpan(y, m_low[row], m_high[row], colour);
        }
    }

private:
    std::array<int, Framebuffer::kHeight> m_low;
    std::array<int, Framebuffer::kHeight> m_high;
};

// Steps from a to b, with error telling which axis is due. From (0,0) to (3,1), dx is 3, dy is -1
// and error starts at 2, giving (0,0), (1,0), (2,1), (3,1).
template <class Plot> void walkLine(Point a, Point b, Plot&& plot)
{
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    int x = a.x;
    int y = a.y;
    for (;;) {
        plot(x, y);
        if (x == b.x && y == b.y)
            return;
        // Taken once for both tests, so the x step's change to error does not sway the y test;
        // when both pass, the step is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// The eight symmetric points of each step of the midpoint circle.
template <class Plot> void walkCircle(Point c, int radius, Plot&& plot)
{
    // Walks one eighth of the circle until x falls below y. Radius 2 starts with error -1 and
    // visits (2,0) and (2,1), then stops at x 1, y 2. Mirrored points coincide when y is 0 or x
    // equals y, so plot must bear repeats.
    int x = radius;
    int y = 0;
    int error = 1 - radius;
    while (x >= y) {
        plot(c.x + x, c.y + y);
        plot(c.x - x, c.y + y);
        plot(c.x + x, c.y - y);
        plot(c.x - x, c.y - y);
        plot(c.x + y, c.y + x);
        plot(c.x - y, c.y + x);
        plot(c.x + y, c.y - x);
        plot(c.x - y, c.y - x);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

// The limit itself is already outside: a range ending at 0 or starting at limit - 1 still touches
// the screen.
bool missesScreen(int low, int high, int limit)
{
    return high < 0 || low >= limit;
}

} // namespace

void Painter::pixel(Point p, std::uint16_t colour)
{
    m_screen.setPixel(p.x, p.y, colour);
}

void Painter::line(Point a, Point b, std::uint16_t colour)
{
    // Spares the walk when the line's bounding box is off the screen. A line whose box touches it
    // is walked whole, off-screen points included.
    if (missesScreen(std::min(a.x, b.x), std::max(a.x, b.x), Framebuffer::kWidth) ||
        missesScreen(std::min(a.y, b.y), std::max(a.y, b.y), Framebuffer::kHeight))
        return;
    walkLine(a, b, [&](int x, int y) { m_screen.setPixel(x, y, colour); });
}

void Painter::polyline(const std::vector<Point>& points, std::uint16_t colour)
{
    // One point makes no segment, so it is drawn by itself; an empty list draws nothing.
    if (points.size() == 1)
        pixel(points.front(), colour);
    for (std::size_t i = 1; i < points.size(); ++i)
        line(points[i - 1], points[i], colour);
}

void Painter::triangle(const Point (&corners)[3], Fill fill, std::uint16_t fg, std::uint16_t bg)
{
    if (fill != Fill::Outline) {
        RowSpans spans;
        // The edges are walked directly and not through line, which drops an edge wholly left or
        // right of the screen. Such an edge still bounds the rows, and without it the fill would
        // stop short.
        for (int i = 0; i < 3; ++i)
            walkLine(corners[i], corners[(i + 1) % 3], [&](int x, int y) { spans.add(x, y); });
        spans.fill(m_screen, fill == Fill::Solid ? fg : bg);
    }
    for (int i = 0; i < 3; ++i)
        line(corners[i], corners[(i + 1) % 3], fg);
}

void Painter::rectangle(Point a, Point b, Fill fill, std::uint16_t fg, std::uint16_t bg)
{
    const int left = std::min(a.x, b.x);
    const int right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int bottom = std::max(a.y, b.y);
    if (missesScreen(left, right, Framebuffer::kWidth) ||
        missesScreen(top, bottom, Framebuffer::kHeight))
        return;
    // Only the visible rows are looped over, however far the corners lie outside.
    const int firstRow = std::max(top, 0);
    const int lastRow = std::min(bottom, Framebuffer::kHeight - 1);
    if (fill != Fill::Outline) {
        const std::uint16_t inside = fill == Fill::Solid ? fg : bg;
        for (int y = firstRow; y <= lastRow; ++y)
            m_screen.fillSpan(y, left, right, inside);
    }
    // top and bottom go in unclamped: moving them to the nearest visible row would draw an edge
    // where the rectangle has none.
    m_screen.fillSpan(top, left, right, fg);
    m_screen.fillSpan(bottom, left, right, fg);
    for (int y = firstRow; y <= lastRow; ++y) {
        m_screen.setPixel(left, y, fg);
        m_screen.setPixel(right, y, fg);
    }
}

void Painter::circle(Point centre, int radius, Fill fill, std::uint16_t fg, std::uint16_t bg)
{
    if (radius < 0)
        return;
    if (missesScreen(centre.x - radius, centre.x + radius, Framebuffer::kWidth) ||
        missesScreen(centre.y - radius, centre.y + radius, Framebuffer::kHeight))
        return;
    if (fill != Fill::Outline) {
        RowSpans spans;
        // The same walk gives the fill and the outline, so the two meet exactly.
        walkCircle(centre, radius, [&](int x, int y) { spans.add(x, y); });
        spans.fill(m_screen, fill == Fill::Solid ? fg : bg);
    }
    walkCircle(centre, radius, [&](int x, int y) { m_screen.setPixel(x, y, fg); });
}

void Painter::glyph(const Font& font, Point origin, std::uint8_t code, std::uint16_t fg,
                    std::uint16_t bg, bool transparent)
{
    for (int y = 0; y < font.height; ++y) {
        for (int x = 0; x < font.width; ++x) {
            if (font.isSet(code, x, y))
                m_screen.setPixel(origin.x + x, origin.y + y, fg);
            else if (!transparent)
                m_screen.setPixel(origin.x + x, origin.y + y, bg);
        }
    }
}

} // namespace tavrel::module
