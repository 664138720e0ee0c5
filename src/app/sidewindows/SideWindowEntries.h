#pragma once

#include <QKeyCombination>
#include <vector>

namespace tavrel {

class CommandHost;

// An entry of the main window's context menu that opens a side window, and
// the key that opens it from anywhere in the window. The window walks this
// table to build its menu, so a new side window is a row here plus the
// function that opens it, and the window names none of them.
struct SideWindowEntry {
    const char* caption;
    QKeyCombination keys;
    void (*open)(CommandHost& host);
};

// In menu order: "Card..." (Ctrl+D), "Capture Screen..." (Ctrl+Shift+S),
// "Monitor..." (Ctrl+M).
const std::vector<SideWindowEntry>& sideWindowEntries();

} // namespace tavrel
