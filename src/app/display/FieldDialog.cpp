/*
 * Moves values between a dialog's controls and the members of a derived class. The add functions
 * create each control at a place in dialog units and, for edits and check boxes, record it with
 * the address of its member, which must stay valid while the dialog is in use. The first show
 * fills the controls from the members; OK copies them back before accepting, and cancelling copies
 * nothing.
 */
#include "FieldDialog.h"

#include "DialogTextEdit.h"
#include "DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FieldDialog::FieldDialog(QWidget* parent, const QString& caption, int width, int height)
    : QDialog(parent)
{
    // The font is set before DialogUnits(this) is built, because dialog units are based on the
    // font.
    setFont(DialogUnits::dialogFont());
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(DialogUnits(this).size(width, height));
}

QLabel* FieldDialog::addLabel(const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    DialogUnits(this).place(label, x, y, w, h);
    return label;
}

QLineEdit* FieldDialog::addEdit(int id, QString* member, int x, int y, int w, int h)
{
    auto* edit = new QLineEdit(this);
    // The id becomes the object name, so a control can be found again with findChild.
    edit->setObjectName(QString::number(id));
    DialogUnits(this).place(edit, x, y, w, h);
    m_texts.push_back({edit, member});
    return edit;
}

QPlainTextEdit* FieldDialog::addTextBox(int id, QString* member, int x, int y, int w, int h)
{
    // Enter presses OK, Ctrl+Enter starts a new line.
    auto* edit = new DialogTextEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DialogUnits(this).place(edit, x, y, w, h);
    m_texts.push_back({edit, member});
    return edit;
}

QCheckBox* FieldDialog::addCheck(int id, int* member, const QString& caption, int x, int y, int w,
                                 int h)
{
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(QString::number(id));
    DialogUnits(this).place(check, x, y, w, h);
    m_checks.push_back({check, member});
    return check;
}

// A list is not recorded in any binding: a derived class fills it in onInitDialog and takes the
// choice itself, for instance in onOk.
QComboBox* FieldDialog::addList(int id, int x, int y, int w, int h)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QString::number(id));
    list->setEditable(false);
    DialogUnits(this).place(list, x, y, w, h);
    return list;
}

void FieldDialog::addOkCancel(int x, int y)
{
    const DialogUnits du(this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, x, y, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] {
        // onOk comes first, so text it puts into a control still reaches the member, while a bound
        // member it sets directly is overwritten by the copy. accept() comes last, so the caller
        // finds the members filled.
        onOk();
        controlsToMembers();
        accept();
    });
    // Present but not visible: Esc and the close box still cancel.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, x, y + 18, 50, 14);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FieldDialog::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once. The flag keeps a later show from overwriting what was
    // typed with the old member values.
    if (!m_initialised) {
        m_initialised = true;
        membersToControls();
        onInitDialog();
    }
    QDialog::showEvent(event);
}

void FieldDialog::membersToControls()
{
    for (const TextBinding& b : m_texts) {
        if (auto* line = qobject_cast<QLineEdit*>(b.control)) {
            line->setText(*b.member);
            continue;
        }
        // Only addEdit and addTextBox fill m_texts, so what is not a QLineEdit here is a
        // QPlainTextEdit. Another kind of text control would need its own branch here and in
        // controlsToMembers.
        QString text = *b.member;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        static_cast<QPlainTextEdit*>(b.control)->setPlainText(text);
    }
    for (const CheckBinding& b : m_checks)
        b.control->setChecked(*b.member != 0);
}

void FieldDialog::controlsToMembers()
{
    for (const TextBinding& b : m_texts) {
        if (auto* line = qobject_cast<QLineEdit*>(b.control)) {
            *b.member = line->text();
            continue;
        }
        // A line break typed into the box goes out as carriage return and line feed.
        QString text = static_cast<QPlainTextEdit*>(b.control)->toPlainText();
        // toPlainText separates lines with "\n" alone, so "a\nb" becomes "a\r\nb" and no carriage
        // return is doubled.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        *b.member = text;
    }
    for (const CheckBinding& b : m_checks)
        *b.member = b.control->isChecked() ? 1 : 0;
}
