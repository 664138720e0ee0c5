#pragma once

class QMenu;

namespace tavrel {

class CTavrel_InterfaceDlg;

// The card entries of the main window's context menu, with their keys:
// "Card..." (Ctrl+D) and "Capture Screen..." (Ctrl+Shift+S).
void installCardEntries(CTavrel_InterfaceDlg& window, QMenu* menu);

// Opens (or brings up) the Card window and reads the card.
void onCardWindow(CTavrel_InterfaceDlg& window);

} // namespace tavrel
