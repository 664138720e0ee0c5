#pragma once

#include <QString>

#include <vector>

namespace tavrel {

class CommandHost;

// One command button of the main window: its id, caption, place in dialog
// units and what a click does. The window lays out and wires every button
// from this one table, so a new command's button is a row here plus its
// handler. The buttons that work the window itself (Open Port, Close Port,
// Quit) have no handler here: the window wires them to its own slots.
struct MainButton {
    int id;
    const char* caption;
    int x, y, w, h;
    void (*handler)(CommandHost& window);
};

const std::vector<MainButton>& mainButtons();

} // namespace tavrel
