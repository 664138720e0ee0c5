#pragma once

#include <QString>

#include <vector>

namespace tavrel {

class CTavrel_InterfaceDlg;

// One command button of the main window: its id, caption, place in dialog
// units and what a click does. The window lays out and wires every button
// from this one table, so a new command's button is a row here plus its
// handler.
struct MainButton {
    int id;
    const char* caption;
    int x, y, w, h;
    void (*handler)(CTavrel_InterfaceDlg& window);
};

const std::vector<MainButton>& mainButtons();

} // namespace tavrel
