#include "sd/SdNameField.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Refuses an edit that would make the text longer than the limit; a text
// that is already longer may still be shortened. setText() is not validated,
// unlike a length limit that would cut the text silently.
class LengthValidator : public QValidator {
public:
    LengthValidator(int max, QLineEdit* edit) : QValidator(edit), m_max(max), m_edit(edit) {}
    State validate(QString& input, int&) const override
    {
        if (input.size() <= m_max || input.size() < m_edit->text().size())
            return Acceptable;
        return Invalid;
    }

private:
    int m_max;
    QLineEdit* m_edit;
};

} // namespace

namespace SdNameField {

QLineEdit* create(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("1018"));
    edit->setValidator(new LengthValidator(kMaxChars, edit));
    return edit;
}

} // namespace SdNameField
