#pragma once

#include <QWidget>

namespace tavrel {

// The one window of type W that `owner` keeps (the Card window, the Monitor):
// made on first use, then shown, raised and given the keyboard.
template <typename W, typename Owner> W& bringUpOwnWindow(Owner& owner)
{
    auto* own = owner.template findChild<W*>();
    if (!own)
        own = new W(owner);
    own->show();
    own->raise();
    own->activateWindow();
    return *own;
}

} // namespace tavrel
