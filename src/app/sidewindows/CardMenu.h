#pragma once

namespace tavrel {

class CommandHost;

// "Card..." in the main window's context menu (see SideWindowEntries): opens
// (or brings up) the Card window and reads the card.
void onCardWindow(CommandHost& window);

} // namespace tavrel
