/*
 * Checks what was typed into a dialog's fields. The field functions report a bad entry through
 * showFieldError(), which returns once the box is closed, and then hand the caller an empty result
 * or false.
 */
#include "Validation.h"

#include "AppInfo.h"

#include <QLineEdit>
#include <QMessageBox>
#include <limits>

namespace Validation {

std::optional<int> parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    if (t[0] == u'+' || t[0] == u'-')
        ++i;
    if (i >= t.size())
        return std::nullopt;
    // Only the digits 0 to 9 may follow the single optional sign: " +12 " gives 12, while "1 2",
    // "0x10" and "--5" are refused.
    for (int k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // 2147483648 fits a long long and fails the comparison; a number too long even for that clears
    // ok.
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

void showFieldError(QWidget* dialog, QLineEdit* edit, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, AppInfo::kName, text, QMessageBox::Ok, dialog);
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
    const std::optional<int> v = parseInteger(edit->text());
    // The bounds are inclusive, and v is tested before it is read.
    if (!v || *v < lo || *v > hi) {
        showFieldError(dialog, edit,
                       QStringLiteral("Enter an integer between %1 and %2.").arg(lo).arg(hi));
        return std::nullopt;
    }
    return v;
}

bool maxChars(QWidget* dialog, QLineEdit* edit, int max)
{
    // size() counts UTF-16 units, so an emoji outside the basic plane counts as two.
    if (edit->text().size() <= max)
        return true;
    showFieldError(dialog, edit, QStringLiteral("Enter no more than %1 characters.").arg(max));
    return false;
}

} // namespace Validation
