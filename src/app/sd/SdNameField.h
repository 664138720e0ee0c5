#pragma once

class QLineEdit;
class QWidget;

// The filename field of the card dialogs (edit 1018): typing stops at 12
// characters. A longer text set by the program stays, so that OK's check
// ("Enter no more than 12 characters.") still guards it.
namespace SdNameField {

constexpr int kMaxChars = 12;

QLineEdit* create(QWidget* parent);

} // namespace SdNameField
