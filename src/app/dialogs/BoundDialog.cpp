/*
 * Builds dialogs from controls whose add functions also record closures: a load and store pair for
 * a bound member, and a check where the input has rules. Nothing runs at that point; showEvent()
 * plays the loads, and onOkClicked() plays the checks and then the stores. Both lists run in the
 * order of the add calls, so that order decides which bad field is reported first. The closures
 * keep plain pointers to controls and members, so both must live as long as the dialog can be
 * shown or accepted.
 */
#include "dialogs/BoundDialog.h"

#include "dialogs/DialogTextEdit.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/Validation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QValidator>

namespace tavrel {

namespace {

// Refuses an edit that would make the text longer than the limit; a text
// that is already longer may still be shortened. setText() is not validated,
// unlike a length limit that would cut the text silently.
class LengthValidator : public QValidator {
public:
    // The edit box becomes the validator's parent and deletes it, because setValidator() takes no
    // ownership. The validator therefore does not outlive the box it points to.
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

// Returns the widget under its own type, so creating and placing it fit in one expression. The
// widget must already have its parent, which the unit conversion uses; id 0 leaves it unnamed.
template <typename W> W* placed(W* widget, int id, int x, int y, int w, int h)
{
    if (id != 0)
        widget->setObjectName(QString::number(id));
    DialogUnits(widget->parentWidget()).place(widget, x, y, w, h);
    return widget;
}

} // namespace

BoundDialog::BoundDialog(QWidget* parent, const QString& caption, int width, int height)
    : QDialog(parent)
{
    // Dialog units depend on the font, so it is set before the first size is converted.
    setFont(DialogUnits::dialogFont());
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(DialogUnits(this).size(width, height));
}

QLabel* BoundDialog::addLabel(const QString& text, int x, int y, int w, int h)
{
    auto* label = placed(new QLabel(text, this), 0, x, y, w, h);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLabel* BoundDialog::addPrompt(int id, const QString* member, int x, int y, int w, int h)
{
    QLabel* label = addLabel(QString(), x, y, w, h);
    label->setObjectName(QString::number(id));
    // The store does nothing but must be there: controlsToMembers() calls it without a test, and
    // calling an empty std::function throws.
    m_bindings.push_back({[label, member] { label->setText(*member); }, [] {}});
    return label;
}

// The box is lowered beneath its siblings, as it would otherwise cover controls created before it
// and take their mouse clicks.
void BoundDialog::addGroupBox(const QString& title, int x, int y, int w, int h)
{
    // A frame only: its radio buttons are the dialog's children, as in the layout.
    placed(new QGroupBox(title, this), 0, x, y, w, h)->lower();
}

QLineEdit* BoundDialog::addEdit(int id, QString* member, int x, int y, int w, int h)
{
    auto* edit = placed(new QLineEdit(this), id, x, y, w, h);
    m_bindings.push_back(
        {[edit, member] { edit->setText(*member); }, [edit, member] { *member = edit->text(); }});
    return edit;
}

void BoundDialog::addPointFields(int n, int idX, QString* x, int idY, QString* y, int top)
{
    const QString number = QString::number(n) + QLatin1Char(':');
    // The label is 8 units high and the edit box 12, so starting (12 - 8) / 2 = 2 units lower
    // centres it on the box.
    addLabel(QLatin1Char('X') + number, 6, top + 2, 12, 8);
    addEdit(idX, x, 18, top);
    addLabel(QLatin1Char('Y') + number, 60, top + 2, 12, 8);
    addEdit(idY, y, 72, top);
}

QLineEdit* BoundDialog::addIntEdit(int id, int* member, int x, int y, int w, int h)
{
    QLineEdit* edit = intEdit(id, member, x, y, w, h);
    // The check throws the parsed number away; the store parses the text again once all checks
    // have passed.
    m_checks.push_back([this, edit] { return validation::intField(this, edit).has_value(); });
    return edit;
}

QLineEdit* BoundDialog::addIntEdit(int id, int* member, int lo, int hi, int x, int y, int w, int h)
{
    QLineEdit* edit = intEdit(id, member, x, y, w, h);
    m_checks.push_back([this, edit, lo, hi] {
        return validation::intFieldInRange(this, edit, lo, hi).has_value();
    });
    return edit;
}

QLineEdit* BoundDialog::intEdit(int id, int* member, int x, int y, int w, int h)
{
    auto* edit = placed(new QLineEdit(this), id, x, y, w, h);
    // The store dereferences the parse result without testing it, so it relies on a check having
    // accepted the text. Both callers add one, and a new caller must do the same. An onOk()
    // override must not put other text than an integer into the field.
    m_bindings.push_back({[edit, member] { edit->setText(QString::number(*member)); },
                          [edit, member] { *member = *validation::parseInteger(edit->text()); }});
    return edit;
}

QLineEdit* BoundDialog::addLimitedEdit(int id, QString* member, int maxChars, int x, int y, int w,
                                       int h)
{
    QLineEdit* edit = addEdit(id, member, x, y, w, h);
    edit->setValidator(new LengthValidator(maxChars, edit));
    m_checks.push_back(
        [this, edit, maxChars] { return validation::maxChars(this, edit, maxChars); });
    return edit;
}

QPlainTextEdit* BoundDialog::addTextBox(int id, QString* member, int x, int y, int w, int h)
{
    // Enter presses OK, Ctrl+Enter starts a new line.
    auto* edit = placed(new DialogTextEdit(this), id, x, y, w, h);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto load = [edit, member] {
        // Each carriage return and line feed pair is one line break.
        QString text = *member;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        edit->setPlainText(text);
    };
    auto store = [edit, member] {
        // A line break typed into the box goes out as carriage return and line feed.
        QString text = edit->toPlainText();
        // The text box returns bare line feeds, so no carriage return is doubled: "a\r\nb" is
        // loaded as "a\nb" and stored as "a\r\nb" again. A lone line feed in the member also comes
        // back as a pair.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        *member = text;
    };
    m_bindings.push_back({load, store});
    return edit;
}

QCheckBox* BoundDialog::addCheck(int id, int* member, const QString& caption, int x, int y, int w,
                                 int h)
{
    auto* check = placed(new QCheckBox(caption, this), id, x, y, w, h);
    // Any nonzero value shows as checked but is stored as 1, so a member holding 5 comes back as
    // 1.
    m_bindings.push_back({[check, member] { check->setChecked(*member != 0); },
                          [check, member] { *member = check->isChecked() ? 1 : 0; }});
    return check;
}

// No binding is recorded, so the derived dialog has to read the choice itself.
QComboBox* BoundDialog::addList(int id, int x, int y, int w, int h)
{
    auto* list = placed(new QComboBox(this), id, x, y, w, h);
    list->setEditable(false);
    return list;
}

QComboBox* BoundDialog::addChoiceList(int id, int* index, QString* text, const QStringList& items,
                                      int x, int y, int w, int h)
{
    QComboBox* list = addList(id, x, y, w, h);
    // The list is cleared first because the load runs again at each new showing and would
    // otherwise add the items twice. The members are not read, so an earlier choice is not
    // restored. With no items, the index stored is -1 and the text is empty.
    auto load = [list, items] {
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(0);
    };
    auto store = [list, index, text] {
        if (index)
            *index = list->currentIndex();
        if (text)
            *text = list->currentText();
    };
    m_bindings.push_back({load, store});
    return list;
}

QButtonGroup* BoundDialog::addRadioGroup(int* member)
{
    auto* group = new QButtonGroup(this);
    // The button is looked up when the dialog is shown, so radio buttons may be added after the
    // group. A value that matches no button changes nothing; if none is checked at OK, the member
    // becomes -1.
    auto load = [group, member] {
        if (QAbstractButton* b = group->button(*member))
            b->setChecked(true);
    };
    m_bindings.push_back({load, [group, member] { *member = group->checkedId(); }});
    return group;
}

QRadioButton* BoundDialog::addRadio(QButtonGroup* group, int index, int id, const QString& text,
                                    int x, int y, int w, int h)
{
    auto* radio = placed(new QRadioButton(text, this), id, x, y, w, h);
    // The index is what the member will hold, so it must be unique in the group and not -1, which
    // Qt takes as a request to assign an id itself.
    group->addButton(radio, index);
    return radio;
}

QPushButton* BoundDialog::addButton(int id, const QString& text, int x, int y, int w, int h)
{
    return placed(new QPushButton(text, this), id, x, y, w, h);
}

QPushButton* BoundDialog::addOk(int x, int y, int w, int h)
{
    QPushButton* ok = addButton(kIdOk, QStringLiteral("OK"), x, y, w, h);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &BoundDialog::onOkClicked);
    return ok;
}

QPushButton* BoundDialog::addCancel(const QString& text, int x, int y, int w, int h)
{
    QPushButton* cancel = addButton(kIdCancel, text, x, y, w, h);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return cancel;
}

void BoundDialog::addOkCancel(int okX, int okY, int cancelX, int cancelY, Cancel cancel)
{
    addOk(okX, okY);
    addCancel(QStringLiteral("Cancel"), cancelX, cancelY)->setVisible(cancel == Cancel::Shown);
}

void BoundDialog::addCheckAtOk(std::function<bool()> check)
{
    m_checks.push_back(std::move(check));
}

void BoundDialog::setFirstFocus(QWidget* edit, bool selectAll)
{
    m_firstFocus = edit;
    m_selectFirst = selectAll;
}

void BoundDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Loading the members then would overwrite what the user has typed.
    if (!event->spontaneous()) {
        membersToControls();
        onInitDialog();
        // Without a first control named, the first text field in the tab
        // order, its whole text selected, so that typing replaces it.
        const bool named = m_firstFocus != nullptr;
        QWidget* first = named ? m_firstFocus : firstField();
        if (first) {
            first->setFocus();
            // Selecting applies to single-line edits; another kind of control named as first just
            // gets the focus.
            if (auto* line = qobject_cast<QLineEdit*>(first); line && (m_selectFirst || !named))
                line->selectAll();
        }
    }
    QDialog::showEvent(event);
}

QWidget* BoundDialog::firstField() const
{
    // The focus chain is a ring, so the search ends when it is back at the dialog. It follows the
    // order in which the controls were created unless the tab order was changed.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() == this && qobject_cast<QLineEdit*>(w) && w->isEnabled() &&
            w->isVisibleTo(this))
            return w;
    }
    return nullptr;
}

void BoundDialog::onOkClicked()
{
    onOkPressed();
    // The first failed check ends the attempt, so the user sees one message at a time and the
    // members keep their old values.
    for (const auto& check : m_checks)
        if (!check())
            return;
    // Changes that onOk() makes to bound controls still reach the members, since the stores run
    // after it. accept() comes last, so the members are up to date when the caller learns of the
    // result.
    onOk();
    controlsToMembers();
    accept();
}

void BoundDialog::membersToControls()
{
    for (const Binding& b : m_bindings)
        b.load();
}

void BoundDialog::controlsToMembers()
{
    for (const Binding& b : m_bindings)
        b.store();
}

} // namespace tavrel
