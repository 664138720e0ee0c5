#include "PlainButtonStyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace tavrel {

PlainButtonStyle::PlainButtonStyle(QStyle* base) : QProxyStyle(base) {}

int PlainButtonStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void PlainButtonStyle::install()
{
    if (qobject_cast<PlainButtonStyle*>(QApplication::style()))
        return;
    // A fresh copy of the present style: the application deletes the one it has.
    QApplication::setStyle(
        new PlainButtonStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace tavrel
