/*
 * Lays out a small fixed-size box in dialog units and wires its OK button to accept. The release
 * line comes from releaseText, which needs no dialog instance.
 */
#include "dialogs/CAboutDlg.h"

#include "Version.h"
#include "dialogs/DialogUnits.h"
#include "window/AppIcon.h"

#include <QLabel>
#include <QPushButton>

namespace tavrel {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // Must come before du is built: DialogUnits measures the widget's font in its constructor, so
    // a later change would leave the layout scaled to the old font.
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("About Tavrel_Interface"));
    setFixedSize(du.size(235, 55));

    auto* icon = new QLabel(this);
    // Only the icon's position scales with the font; its size stays 32 by 32 pixels to match the
    // pixmap.
    icon->setPixmap(appicon::icon().pixmap(32, 32));
    icon->move(du.x(11), du.y(17));
    icon->resize(32, 32);

    auto* text = new QLabel(QStringLiteral("Tavrel_Interface Version 1.0"), this);
    du.place(text, 40, 10, 119, 8);

    // The build's own version, from the one the three programs print.
    auto* release = new QLabel(releaseText(), this);
    du.place(release, 40, 24, 119, 8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(kIdOk));
    ok->setDefault(true);
    du.place(ok, 178, 7, 50, 16);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CAboutDlg::releaseText()
{
    return QStringLiteral("Release %1").arg(QLatin1String(version::text()));
}

} // namespace tavrel
