/*
 * Hands the menu command to bringUpOwnWindow, with MonitorWindow as the type.
 */
#include "monitor/MonitorMenu.h"

#include "CommandHost.h"
#include "OwnWindow.h"
#include "monitor/MonitorWindow.h"

namespace tavrel {

void onMonitorWindow(CommandHost& window)
{
    bringUpOwnWindow<MonitorWindow>(window);
}

} // namespace tavrel
