#include "window/PlainButtonStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <algorithm>

namespace tavrel {

PlainButtonStyle::PlainButtonStyle(QStyle* base) : QProxyStyle(base) {}

int PlainButtonStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QString PlainButtonStyle::quietStyleName(const QString& present, const QStringList& arguments,
                                         bool overridden)
{
    const bool chosen =
        overridden || std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
            return a == QLatin1String("-style") || a.startsWith(QLatin1String("-style="));
        });
    // Windows' own style pulses the default button without end: a repaint
    // every few milliseconds while the window is active and nothing changes.
    if (!chosen && present.compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("fusion");
    return present;
}

void PlainButtonStyle::install()
{
    if (qobject_cast<PlainButtonStyle*>(QApplication::style()))
        return;
    // A fresh copy of the present style (the application deletes the one it
    // has), or one that is quiet when idle where the operator chose none.
    const QString name =
        quietStyleName(QApplication::style()->name(), QCoreApplication::arguments(),
                       !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE"));
    QApplication::setStyle(new PlainButtonStyle(QStyleFactory::create(name)));
}

} // namespace tavrel
