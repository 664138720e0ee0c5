/*
 * Brings up the Card window and refreshes it on each call.
 */
#include "sd/CardMenu.h"

#include "CommandHost.h"
#include "OwnWindow.h"
#include "sd/CardWindow.h"

namespace tavrel {

void onCardWindow(CommandHost& window)
{
    bringUpOwnWindow<CardWindow>(window).refresh();
}

} // namespace tavrel
