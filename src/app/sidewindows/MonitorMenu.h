#pragma once

namespace tavrel {

class CommandHost;

// "Monitor..." in the main window's context menu (see SideWindowEntries):
// opens (or brings up) the Monitor window.
void onMonitorWindow(CommandHost& window);

} // namespace tavrel
