/*
 * Carries out one whole packet at a time for the screen and writes the answer to out. execute
 * sorts packets into groups, and the handlers read their fields at fixed offsets, so a packet must
 * be complete before it gets here. Drawing goes through a Painter into the screen of the shared
 * DeviceState, and the changed flag set there later makes Module::flush call onChange. A picture
 * with pixels to come is the one case that gets no answer yet: the returned ImageStream gives it
 * after the last pixel.
 */
#include "DisplayCommands.h"

#include "ImageStream.h"
#include "Painter.h"

namespace tavrel::module {

namespace {

// A point takes four bytes, x first and y two bytes further on, which is why corners in a packet
// lie at 4, 8 and 12.
Point pointAt(const Bytes& p, std::size_t at)
{
    return {signedAt(p, at), signedAt(p, at + 2)};
}

// Flags of the closed shapes: 1 solid, 2 the background colour inside.
Fill fillOf(std::uint8_t flags)
{
    // Bit 1 is tested first and wins: flags 3 give Background, not Solid.
    if (flags & 2)
        return Fill::Background;
    return (flags & 1) ? Fill::Solid : Fill::Outline;
}

// The text flags carry two bits of index, so 2 and 3 can arrive; they have no font, and text
// answers kNak on the null.
const Font* fontOf(int index)
{
    if (index == 0)
        return &font16x32();
    if (index == 1)
        return &font8x16();
    return nullptr;
}

} // namespace

std::unique_ptr<Conversation> DisplayCommands::execute(const Bytes& p, Bytes& out,
                                                       const std::string& identity)
{
    // The group is settled before p[2] is looked at, because 'I' means the identity in group 'G'
    // and a picture in the drawing group.
    if (p[1] == 'G')
        general(p, out, identity);
    else if (p[1] == 'T')
        text(p, out);
    else if (p[2] == 'I')
        return image(p, out);
    else
        draw(p, out);
    return nullptr;
}

void DisplayCommands::general(const Bytes& p, Bytes& out, const std::string& identity)
{
    switch (p[2]) {
    case 'E':
        m_state.screen.fill(m_state.background);
        m_state.changed = true;
        break;
    case 'B':
        // Setting a colour leaves changed alone: pixels already drawn keep theirs, and only later
        // drawing uses the new value.
        m_state.background = Framebuffer::pack565(p[3], p[4], p[5]);
        break;
    case 'F':
        m_state.foreground = Framebuffer::pack565(p[3], p[4], p[5]);
        break;
    case 'R': {
        const Point at = pointAt(p, 3);
        if (!m_state.screen.contains(at.x, at.y)) {
            out.push_back(kNak);
            return;
        }
        // The answer is kAck and then the three widened colour parts, so the case returns before
        // the common kAck at the end.
        const std::uint16_t c = m_state.screen.pixel(at.x, at.y);
        out.insert(out.end(),
                   {kAck, Framebuffer::red8(c), Framebuffer::green8(c), Framebuffer::blue8(c)});
        return;
    }
    case 'I':
        appendText(out, identity);
        out.push_back(0);
        // Here kAck comes last, after the text and its closing 0. A nonzero p[3] also prints the
        // identity at the top left in font 1, over the background colour.
        if (p[3] != 0)
            print(identity, 0, 0, 1, false);
        break;
    }
    out.push_back(kAck);
}

void DisplayCommands::draw(const Bytes& p, Bytes& out)
{
    Painter painter(m_state.screen);
    const std::uint16_t fg = m_state.foreground;
    const std::uint16_t bg = m_state.background;
    switch (p[2]) {
    case 'S':
        painter.pixel(pointAt(p, 3), fg);
        break;
    case 'L':
        painter.line(pointAt(p, 3), pointAt(p, 7), fg);
        break;
    case 'T': {
        const Point corners[3] = {pointAt(p, 4), pointAt(p, 8), pointAt(p, 12)};
        painter.triangle(corners, fillOf(p[3]), fg, bg);
        break;
    }
    case 'C': {
        const int radius = signedAt(p, 8);
        // Refused before anything is painted, so the screen and changed stay as they were; a
        // radius of 0 is let through.
        if (radius < 0) {
            out.push_back(kNak);
            return;
        }
        painter.circle(pointAt(p, 4), radius, fillOf(p[3]), fg, bg);
        break;
    }
    case 'R':
        painter.rectangle(pointAt(p, 4), pointAt(p, 8), fillOf(p[3]), fg, bg);
        break;
    case 'P': {
        if (p[3] == 0) {
            out.push_back(kNak);
            return;
        }
        std::vector<Point> points;
        // Points start at byte 4 with four bytes each: a count of 3 reads bytes 4 to 15.
        for (std::size_t i = 0; i < p[3]; ++i)
            points.push_back(pointAt(p, 4 + 4 * i));
        painter.polyline(points, fg);
        break;
    }
    }
    m_state.changed = true;
    out.push_back(kAck);
}

std::unique_ptr<Conversation> DisplayCommands::image(const Bytes& p, Bytes& out)
{
    const int format = p[11];
    if (format != 16 && format != 24) {
        out.push_back(kNak);
        return nullptr;
    }
    const unsigned width = unsignedAt(p, 7);
    const unsigned height = unsignedAt(p, 9);
    // With no pixels to follow, the answer must go out now. ImageStream also divides by the width
    // and counts down from width times height, so neither may reach it as 0.
    if (width == 0 || height == 0) {
        out.push_back(kAck);
        return nullptr;
    }
    return std::make_unique<ImageStream>(m_state, signedAt(p, 3), signedAt(p, 5), width, height,
                                         format);
}

void DisplayCommands::text(const Bytes& p, Bytes& out)
{
    const std::uint8_t flags = p[3];
    const Font* font = fontOf(flags & 3);
    if (font == nullptr) {
        out.push_back(kNak);
        return;
    }
    Point at = pointAt(p, 4);
    // Turns a character cell into pixels: column 3, row 2 in the 8x16 font becomes (24, 32).
    if (flags & 4) // column and row
        at = {at.x * font->width, at.y * font->height};
    const bool transparent = (flags & 8) != 0;
    if (p[2] == 'C') {
        Painter(m_state.screen)
            .glyph(*font, at, p[8], m_state.foreground, m_state.background, transparent);
        m_state.changed = true;
    } else {
        print(textAt(p, 8), at.x, at.y, flags & 3, transparent);
    }
    out.push_back(kAck);
}

void DisplayCommands::print(const std::string& text, int x, int y, int fontIndex, bool transparent)
{
    const Font* font = fontOf(fontIndex);
    if (font == nullptr)
        return;
    Painter painter(m_state.screen);
    int column = x;
    for (const char c : text) {
        // The cast keeps codes above 127 from turning negative where char is signed. Codes from
        // 127 up and control codes other than CR and LF draw nothing and take no space.
        const auto code = static_cast<std::uint8_t>(c);
        if (code == '\r') {
            column = x;
        } else if (code == '\n') {
            // LF moves down but keeps the column: "A\nB" from (0, 0) in the 8x16 font puts B at
            // (8, 16). Only CR goes back to x, and long lines do not wrap.
            y += font->height;
        } else if (code >= 32 && code < 127) {
            painter.glyph(*font, {column, y}, code, m_state.foreground, m_state.background,
                          transparent);
            column += font->width;
        }
    }
    m_state.changed = true;
}

} // namespace tavrel::module
