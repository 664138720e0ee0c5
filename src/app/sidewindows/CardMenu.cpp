/*
 * Brings up the Card window and has it read the card again.
 */
#include "sidewindows/CardMenu.h"

#include "running/CommandHost.h"
#include "sidewindows/CardWindow.h"
#include "window/OwnWindow.h"

namespace tavrel {

void onCardWindow(CommandHost& window)
{
    bringUpOwnWindow<CardWindow>(window).refresh();
}

} // namespace tavrel
