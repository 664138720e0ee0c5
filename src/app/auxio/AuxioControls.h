#pragma once

#include <QString>
#include <functional>

class DialogUnits;
class QButtonGroup;
class QDialog;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// The controls the auxiliary I/O dialogs are built from, each placed in
// dialog units and named by its control id.
namespace AuxioControls {

QLabel* label(QWidget* parent, const DialogUnits& du, const QString& text, int x, int y, int w,
              int h = 8);
QLineEdit* edit(QWidget* parent, const DialogUnits& du, int id, int x, int y, int w, int h = 12);
void groupBox(QWidget* parent, const DialogUnits& du, const QString& title, int x, int y, int w,
              int h);
// A radio button of `group` whose index there is `index` (0 for the first).
QRadioButton* radio(QWidget* parent, const DialogUnits& du, QButtonGroup* group, int index, int id,
                    const QString& text, int x, int y, int w = 120, int h = 12);
// OK (id 1, the default button) runs `onOk`; Cancel (id 2) rejects. 50 x 14 each.
void okCancel(QDialog* dialog, const DialogUnits& du, int okX, int cancelX, int y,
              const std::function<void()>& onOk);

} // namespace AuxioControls
