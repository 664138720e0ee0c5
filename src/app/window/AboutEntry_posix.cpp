#include "window/AboutEntry.h"

namespace tavrel {

// The system menus of X11 and Wayland window managers take no entries of a
// program's own, so the entry sits in the window's context menu.
void installAboutEntry(QWidget* window, QMenu* contextMenu, std::function<void()> showAbout)
{
    QAction* about = new QAction(kAboutMenuText, contextMenu);
    QObject::connect(about, &QAction::triggered, window, std::move(showAbout));
    const QList<QAction*> entries = contextMenu->actions();
    contextMenu->insertAction(entries.isEmpty() ? nullptr : entries.first(), about);
}

} // namespace tavrel
