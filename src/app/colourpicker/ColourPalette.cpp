/*
 * Stores the colours and names of the palette in one writable table and translates numbered system
 * colours into roles of the Qt palette. Fixed colours are there from the start, but the system
 * entries hold 0 until refreshSystemColours() has asked systemColour() for each of them, so that
 * call has to come before the table is first shown. It has to be repeated to pick up a later
 * change of the application palette. The custom entries begin with a marker value and change when
 * a caller writes through the pointer from table().
 */
#include "colourpicker/ColourPalette.h"

#include <QApplication>
#include <QPalette>

namespace tavrel::palette {

namespace {

// The casts keep the low eight bits, so each part must lie in 0..255; 256 would turn into 0.
constexpr ColorRef rgb(int r, int g, int b)
{
    return makeColor(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                     static_cast<std::uint8_t>(b));
}

// Fills the 16 entries of rows 9 and 10, which have no colours of their own. Without these fillers
// the custom colours would start at entry 72 instead of 88, and row * 8 + column would point at
// the wrong entries.
constexpr ColorRef kPlaceholder = rgb(192, 192, 192);

// The position of an entry is its place on the screen: "Olive" is entry 20, so it appears in row
// 20 / 8 = 2, column 20 % 8 = 4. Moving or removing a line shifts the entries after it. A table
// left too short would still compile: the missing entries at the end would get a null name and
// system index 0, which counts as a system colour.
PaletteEntry g_table[kEntries] = {
    {rgb(128, 0, 64), "Light Maroon", -1},
    {rgb(139, 0, 0), "Dark Red", -1},
    {rgb(255, 0, 0), "Red", -1},
    {rgb(255, 0, 128), "Deep Pink", -1},
    {rgb(255, 0, 255), "Magenta", -1},
    {rgb(255, 128, 192), "Pink", -1},
    {rgb(255, 128, 255), "Light Pink", -1},
    {rgb(255, 208, 232), "Very Light Pink", -1},

    {rgb(255, 140, 0), "Dark Orange", -1},
    {rgb(255, 165, 0), "Orange", -1},
    {rgb(255, 128, 128), "Light Salmon", -1},
    {rgb(255, 224, 160), "Light Orange", -1},
    {rgb(255, 215, 0), "Gold", -1},
    {rgb(255, 255, 0), "Yellow", -1},
    {rgb(255, 255, 128), "Desert Yellow", -1},
    {rgb(255, 255, 184), "Pale Yellow", -1},

    {rgb(0, 64, 0), "Dark Green", -1},
    {rgb(0, 64, 64), "Medium Green", -1},
    {rgb(0, 128, 0), "Green", -1},
    {rgb(0, 128, 64), "Dark Teal", -1},
    {rgb(128, 128, 0), "Olive", -1},
    {rgb(0, 128, 128), "Teal", -1},
    {rgb(64, 128, 128), "Turquoise", -1},
    {rgb(0, 255, 64), "Medium Spring Green", -1},

    {rgb(128, 255, 0), "Mint Green", -1},
    {rgb(0, 255, 0), "Lime", -1},
    {rgb(0, 255, 128), "Spring Green", -1},
    {rgb(152, 251, 152), "Pale Green", -1},
    {rgb(127, 255, 212), "Aquamarine", -1},
    {rgb(192, 220, 192), "Very Pale Green", -1},
    {rgb(64, 0, 64), "Deep Purple", -1},
    {rgb(128, 0, 128), "Purple", -1},

    {rgb(64, 0, 128), "Deep Violet", -1},
    {rgb(0, 0, 64), "Midnight Blue", -1},
    {rgb(0, 0, 160), "Dark Blue", -1},
    {rgb(0, 0, 128), "Navy", -1},
    {rgb(128, 0, 255), "Violet", -1},
    {rgb(0, 0, 255), "Blue", -1},
    {rgb(0, 64, 128), "Medium Blue", -1},
    {rgb(0, 128, 255), "Light Sky Blue", -1},

    {rgb(100, 149, 237), "Cornflower Blue", -1},
    {rgb(128, 128, 192), "Sky Blue", -1},
    {rgb(0, 128, 192), "Dark Cyan", -1},
    {rgb(128, 128, 255), "Medium Slate Blue", -1},
    {rgb(128, 255, 255), "Light Blue", -1},
    {rgb(0, 255, 255), "Cyan", -1},
    {rgb(176, 224, 230), "Powder Blue", -1},
    {rgb(224, 255, 255), "Light Cyan", -1},

    {rgb(0, 0, 0), "Black", -1},
    {rgb(128, 128, 128), "Gray", -1},
    {rgb(152, 152, 152), "Gray 40%", -1},
    {rgb(192, 192, 192), "Silver", -1},
    {rgb(211, 211, 211), "Light Gray", -1},
    {rgb(245, 245, 220), "Beige", -1},
    {rgb(255, 251, 240), "Floral White", -1},
    {rgb(255, 255, 255), "White", -1},

    {0, "Window", 5},
    {0, "WindowText", 8},
    {0, "InfoBk", 24},
    {0, "InfoText", 23},
    {0, "ActiveCaption", 2},
    {0, "CaptionText", 9},
    {0, "InactiveCaption", 3},
    {0, "InactiveCaptionText", 19},

    {0, "BtnFace", 15},
    {0, "BtnText", 18},
    {0, "BtnShadow", 16},
    {0, "BtnHighlight", 20},
    {0, "Highlight", 13},
    {0, "HighlightText", 14},
    {0, "3DLight", 22},
    {0, "Desktop", 1},

    // Rows 9 and 10 are the separator and the custom button; never shown.
    {kPlaceholder, "1", -1},
    {kPlaceholder, "2", -1},
    {kPlaceholder, "3", -1},
    {kPlaceholder, "4", -1},
    {kPlaceholder, "5", -1},
    {kPlaceholder, "6", -1},
    {kPlaceholder, "7", -1},
    {kPlaceholder, "8", -1},
    {kPlaceholder, "9", -1},
    {kPlaceholder, "10", -1},
    {kPlaceholder, "11", -1},
    {kPlaceholder, "12", -1},
    {kPlaceholder, "13", -1},
    {kPlaceholder, "14", -1},
    {kPlaceholder, "15", -1},
    {kPlaceholder, "16", -1},

    {kNoCustomColour, "Custom color 1", -1},
    {kNoCustomColour, "Custom color 2", -1},
    {kNoCustomColour, "Custom color 3", -1},
    {kNoCustomColour, "Custom color 4", -1},
    {kNoCustomColour, "Custom color 5", -1},
    {kNoCustomColour, "Custom color 6", -1},
    {kNoCustomColour, "Custom color 7", -1},
    {kNoCustomColour, "Custom color 8", -1},
    {kNoCustomColour, "Custom color 9", -1},
    {kNoCustomColour, "Custom color 10", -1},
    {kNoCustomColour, "Custom color 11", -1},
    {kNoCustomColour, "Custom color 12", -1},
    {kNoCustomColour, "Custom color 13", -1},
    {kNoCustomColour, "Custom color 14", -1},
    {kNoCustomColour, "Custom color 15", -1},
    {kNoCustomColour, "Custom color 16", -1},
};

// Alpha is dropped, because a ColorRef is built here from red, green and blue alone.
ColorRef fromQColor(const QColor& c)
{
    return rgb(c.red(), c.green(), c.blue());
}

} // namespace

// Gives direct access without a range check: valid indexes are 0 to kEntries - 1. What a caller
// writes here is seen by everyone who reads the table afterwards.
PaletteEntry* table()
{
    return g_table;
}

void refreshSystemColours()
{
    // Taken by reference, since a copy would leave the table unchanged.
    for (PaletteEntry& entry : g_table) {
        // Fixed, filler and custom entries carry -1 and are passed over, so a refresh does not
        // wipe out the user's custom colours.
        if (entry.nSystemIndex >= 0)
            entry.crColour = systemColour(entry.nSystemIndex);
    }
}

// Qt keeps no table of numbered user-interface colours; each index takes the
// role of the application palette that plays its part on this desktop.
ColorRef systemColour(int nIndex)
{
    // Roles asked for without a group come from the palette's current group. The captions name
    // Active or Inactive themselves, because the difference between those two is what they have to
    // show.
    const QPalette pal = QApplication::palette();
    // Several indexes may share a role: 1 and 21 both give Shadow. As an example of the whole
    // path, the entry "BtnFace" carries 15 and so receives the Button colour.
    switch (nIndex) {
    case 1: // desktop: Qt knows no desktop colour; the darkest shade stands in
        return fromQColor(pal.color(QPalette::Shadow));
    case 2: // active caption: the active selection colour
        return fromQColor(pal.color(QPalette::Active, QPalette::Highlight));
    case 3: // inactive caption: the selection colour of an inactive window
        return fromQColor(pal.color(QPalette::Inactive, QPalette::Highlight));
    case 5: // window: the background of text and list areas
        return fromQColor(pal.color(QPalette::Base));
    case 8: // window text
        return fromQColor(pal.color(QPalette::WindowText));
    case 9: // caption text: text on the active selection colour
        return fromQColor(pal.color(QPalette::Active, QPalette::HighlightedText));
    case 13: // highlight
        return fromQColor(pal.color(QPalette::Highlight));
    case 14: // highlight text
        return fromQColor(pal.color(QPalette::HighlightedText));
    case 15: // button face
        return fromQColor(pal.color(QPalette::Button));
    case 16: // button shadow
        return fromQColor(pal.color(QPalette::Dark));
    case 18: // button text
        return fromQColor(pal.color(QPalette::ButtonText));
    case 19: // inactive caption text: selected text of an inactive window
        return fromQColor(pal.color(QPalette::Inactive, QPalette::HighlightedText));
    case 20: // button highlight
        return fromQColor(pal.color(QPalette::Light));
    case 21: // dark 3-D shadow
        return fromQColor(pal.color(QPalette::Shadow));
    case 22: // 3-D light
        return fromQColor(pal.color(QPalette::Midlight));
    case 23: // tooltip text
        return fromQColor(pal.color(QPalette::ToolTipText));
    case 24: // tooltip background
        return fromQColor(pal.color(QPalette::ToolTipBase));
    default:
        // An index without a case, such as 4, gives black and no error, so a new system entry in
        // the table also needs its case here.
        return kBlack;
    }
}

QString entryName(int nIndex)
{
    // An index outside the table gives an empty string, which the popup's tooltip code treats as
    // having no tip.
    if (nIndex < 0 || nIndex >= kEntries)
        return {};
    return QString::fromLatin1(g_table[nIndex].szName);
}

} // namespace tavrel::palette
