#pragma once

#include "protocol/Colour.h"

#include <QString>

namespace tavrel {

// One entry of the palette the popups show: eight to a row, entry index =
// row x 8 + column.
struct PaletteEntry {
    ColorRef crColour;
    const char* szName;
    int nSystemIndex; // -1 when the colour is fixed
};

namespace palette {

constexpr int kEntries = 104;
constexpr int kColumns = 8;
constexpr int kSeparatorRow = 9;
constexpr int kCustomButtonRow = 10;
constexpr int kFirstCustomEntry = 88;
constexpr int kCustomColours = 16;
// Matches no colour a picker can hold, and shows as white.
constexpr ColorRef kNoCustomColour = 0xFFFFFFFF;

// The one table every popup shares for the whole run: the custom rows keep
// what the last popup left in them.
PaletteEntry* table();

// Reads the current user-interface colour of each system entry into the table.
void refreshSystemColours();

// The user-interface colour with that index, taken from the application palette.
ColorRef systemColour(int nIndex);

QString entryName(int nIndex);

} // namespace palette
} // namespace tavrel
