/*
 * Builds the table of side windows on the first call and returns the same list by reference after
 * that, each row joining a caption, a key and an opening function.
 */
#include "sidewindows/SideWindowEntries.h"

#include "sidewindows/CaptureWindow.h"
#include "sidewindows/CardMenu.h"
#include "sidewindows/MonitorMenu.h"

namespace tavrel {

const std::vector<SideWindowEntry>& sideWindowEntries()
{
    static const std::vector<SideWindowEntry> entries = {
        {"&Card...", Qt::CTRL | Qt::Key_D, onCardWindow},
        {"Capture &Screen...", Qt::CTRL | Qt::SHIFT | Qt::Key_S, onCaptureScreen},
        {"&Monitor...", Qt::CTRL | Qt::Key_M, onMonitorWindow},
    };
    return entries;
}

} // namespace tavrel
