#pragma once

#include "running/CommandHost.h"

#include <QWidget>

namespace tavrel {

// The one window of type W that `host` keeps (the Card window, the Monitor):
// made on first use, then shown, raised and given the keyboard.
template <typename W> W& bringUpOwnWindow(CommandHost& host)
{
    auto* own = host.dialogParent()->findChild<W*>();
    if (!own)
        own = new W(host);
    own->show();
    own->raise();
    own->activateWindow();
    return *own;
}

} // namespace tavrel
