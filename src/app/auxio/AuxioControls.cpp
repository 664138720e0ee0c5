/*
 * Builds a dialog's child controls at positions given in dialog units. The helpers create a widget
 * under the given parent, let DialogUnits place it and, where there is a control id, store it in
 * decimal as the object name. The parent owns the widgets, so a returned pointer is not the
 * caller's to delete.
 */
#include "AuxioControls.h"

#include "DialogUnits.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace AuxioControls {

QLabel* label(QWidget* parent, const DialogUnits& du, const QString& text, int x, int y, int w,
              int h)
{
    auto* l = new QLabel(text, parent);
    du.place(l, x, y, w, h);
    return l;
}

QLineEdit* edit(QWidget* parent, const DialogUnits& du, int id, int x, int y, int w, int h)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::number(id));
    du.place(e, x, y, w, h);
    return e;
}

void groupBox(QWidget* parent, const DialogUnits& du, const QString& title, int x, int y, int w,
              int h)
{
    // A frame only: its radio buttons are the dialog's children, as in the layout.
    auto* g = new QGroupBox(title, parent);
    du.place(g, x, y, w, h);
    // Puts the frame below the siblings that already exist, so it cannot cover radio buttons
    // created before it.
    g->lower();
}

QRadioButton* radio(QWidget* parent, const DialogUnits& du, QButtonGroup* group, int index, int id,
                    const QString& text, int x, int y, int w, int h)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::number(id));
    du.place(r, x, y, w, h);
    // The index becomes the button's id in the group, so the group's checkedId() gives the index
    // and not the control id.
    group->addButton(r, index);
    return r;
}

void okCancel(QDialog* dialog, const DialogUnits& du, int okX, int cancelX, int y,
              const std::function<void()>& onOk)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, okX, y, 50, 14);
    // Nothing here accepts the dialog, so onOk has to close it itself.
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, cancelX, y, 50, 14);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace AuxioControls
