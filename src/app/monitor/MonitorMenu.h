#pragma once

class QMenu;

namespace tavrel {

class CTavrel_InterfaceDlg;

// "Monitor..." (Ctrl+M) in the main window's context menu.
void installMonitorEntry(CTavrel_InterfaceDlg& window, QMenu* menu);

// Opens (or brings up) the Monitor window.
void onMonitorWindow(CTavrel_InterfaceDlg& window);

} // namespace tavrel
