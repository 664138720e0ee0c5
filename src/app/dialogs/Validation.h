#pragma once

#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

// The standard checks of integer and text fields when a dialog's OK reads
// them. A failed check shows the standard message, puts the focus back on the
// field and leaves the dialog open (the caller returns without accepting).
namespace tavrel::validation {

// The whole field must be an integer: blanks around it, an optional sign, digits.
std::optional<int> parseInteger(const QString& text);

// "Enter an integer."
std::optional<int> intField(QWidget* dialog, QLineEdit* edit);
// "Enter an integer.", then "Enter an integer between %1 and %2."
std::optional<int> intFieldInRange(QWidget* dialog, QLineEdit* edit, int lo, int hi);
// "Enter no more than %1 characters."
bool maxChars(QWidget* dialog, QLineEdit* edit, int max);

// A message box with one OK button and the application's name as caption.
void showFieldError(QWidget* dialog, QLineEdit* edit, const QString& text);

} // namespace tavrel::validation
