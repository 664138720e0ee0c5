#pragma once

#include <QMenu>
#include <QString>
#include <QWidget>

#include <functional>

namespace tavrel {

// The window's "&About Tavrel_Interface..." entry, where the platform lets a
// window add one: its system menu on Windows (after a separator, command 16),
// the window's context menu (first in contextMenu) elsewhere. One file per
// platform.
inline const QString kAboutMenuText = QStringLiteral("&About Tavrel_Interface...");
void installAboutEntry(QWidget* window, QMenu* contextMenu, std::function<void()> showAbout);

} // namespace tavrel
