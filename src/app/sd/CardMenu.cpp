#include "sd/CardMenu.h"

#include "CTavrel_InterfaceDlg.h"
#include "OwnWindow.h"
#include "sd/CaptureWindow.h"
#include "sd/CardWindow.h"

#include <QMenu>
#include <QShortcut>

namespace tavrel {

void installCardEntries(CTavrel_InterfaceDlg& window, QMenu* menu)
{
    const std::pair<QString, QKeySequence> entries[] = {
        {QStringLiteral("&Card..."), QKeySequence(Qt::CTRL | Qt::Key_D)},
        {QStringLiteral("Capture &Screen..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    };
    for (const auto& [text, keys] : entries) {
        const bool card = text.startsWith(QStringLiteral("&Card"));
        const auto run = [&window, card] {
            if (card)
                onCardWindow(window);
            else
                onCaptureScreen(window);
        };
        QAction* action = menu->addAction(text, &window, run);
        action->setShortcut(keys);
        auto* key = new QShortcut(keys, &window);
        QObject::connect(key, &QShortcut::activated, &window, run);
    }
}

void onCardWindow(CTavrel_InterfaceDlg& window)
{
    bringUpOwnWindow<CardWindow>(window).refresh();
}

} // namespace tavrel
