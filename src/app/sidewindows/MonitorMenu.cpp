/*
 * Opens the Monitor window, or brings up the one already there.
 */
#include "sidewindows/MonitorMenu.h"

#include "running/CommandHost.h"
#include "sidewindows/MonitorWindow.h"
#include "window/OwnWindow.h"

namespace tavrel {

void onMonitorWindow(CommandHost& window)
{
    bringUpOwnWindow<MonitorWindow>(window);
}

} // namespace tavrel
