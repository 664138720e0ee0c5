/*
 * Each check builds on the one before: intFieldInRange calls intField, which calls parseInteger,
 * and failures are reported through showFieldError. An empty optional or false means the user has
 * already been told.
 */
#include "dialogs/Validation.h"

#include "protocol/Numbers.h"
#include "window/AppInfo.h"

#include <QLineEdit>
#include <QMessageBox>

namespace tavrel::validation {

std::optional<int> parseInteger(const QString& text)
{
    return wholeInteger(text.toStdString());
}

// The message is modal, so focus moves to the field only after it is closed. A null edit shows the
// message alone.
void showFieldError(QWidget* dialog, QLineEdit* edit, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, appinfo::kName, text, QMessageBox::Ok, dialog);
    box.exec();
    if (edit) {
        edit->setFocus();
        edit->selectAll();
    }
}

std::optional<int> intField(QWidget* dialog, QLineEdit* edit)
{
    const std::optional<int> v = parseInteger(edit->text());
    if (!v)
        showFieldError(dialog, edit, QStringLiteral("Enter an integer."));
    return v;
}

std::optional<int> intFieldInRange(QWidget* dialog, QLineEdit* edit, int lo, int hi)
{
    const std::optional<int> v = intField(dialog, edit);
    if (!v)
        return std::nullopt;
    // Both limits are allowed values. A field that is no integer has returned above, so one
    // mistake never brings up two messages.
    if (*v < lo || *v > hi) {
        showFieldError(dialog, edit,
                       QStringLiteral("Enter an integer between %1 and %2.").arg(lo).arg(hi));
        return std::nullopt;
    }
    return v;
}

bool maxChars(QWidget* dialog, QLineEdit* edit, int max)
{
    if (edit->text().size() <= max)
        return true;
    showFieldError(dialog, edit, QStringLiteral("Enter no more than %1 characters.").arg(max));
    return false;
}

} // namespace tavrel::validation
