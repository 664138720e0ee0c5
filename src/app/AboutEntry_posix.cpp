#include "AboutEntry.h"

#include <QMenu>

// The system menus of X11 and Wayland window managers take no entries of a
// program's own, so the entry sits in the window's context menu.
void installAboutEntry(QWidget* window, std::function<void()> showAbout)
{
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(window, &QWidget::customContextMenuRequested, window,
                     [window, showAbout](const QPoint& pos) {
                         QMenu menu(window);
                         menu.addAction(kAboutMenuText, window, showAbout);
                         menu.exec(window->mapToGlobal(pos));
                     });
}
