#include "monitor/MonitorMenu.h"

#include "CTavrel_InterfaceDlg.h"
#include "OwnWindow.h"
#include "monitor/MonitorWindow.h"

#include <QMenu>
#include <QShortcut>

namespace tavrel {

void installMonitorEntry(CTavrel_InterfaceDlg& window, QMenu* menu)
{
    const QKeySequence keys(Qt::CTRL | Qt::Key_M);
    const auto run = [&window] { onMonitorWindow(window); };
    QAction* action = menu->addAction(QStringLiteral("&Monitor..."), &window, run);
    action->setShortcut(keys);
    auto* key = new QShortcut(keys, &window);
    QObject::connect(key, &QShortcut::activated, &window, run);
}

void onMonitorWindow(CTavrel_InterfaceDlg& window)
{
    bringUpOwnWindow<MonitorWindow>(window);
}

} // namespace tavrel
