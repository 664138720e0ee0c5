#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tavrel {

// What every dialog of the console is built from. Controls are laid out in
// dialog units and named by their control id; each bound control has a member
// of the dialog behind it. The members go into their controls whenever the
// dialog is shown, and back when OK is pressed and every check passed; a
// failed check shows its message, puts the focus on the field and leaves the
// dialog open. OK (id 1) is the default button; Cancel (id 2) is there, shown
// or hidden, so Esc and the close box cancel.
class BoundDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

protected:
    BoundDialog(QWidget* parent, const QString& caption, int width, int height);

    QLabel* addLabel(const QString& text, int x, int y, int w, int h = 8);
    // A label showing a text the caller sets (a prompt line).
    QLabel* addPrompt(int id, const QString* member, int x, int y, int w, int h);
    void addGroupBox(const QString& title, int x, int y, int w, int h);
    // An edit box with automatic horizontal scrolling, no limit, no check.
    QLineEdit* addEdit(int id, QString* member, int x, int y, int w = 30, int h = 12);
    // A point's two edit boxes on one row, each after its label ("X2:", "Y2:"),
    // in the layout the drawing dialogs share.
    void addPointFields(int n, int idX, QString* x, int idY, QString* y, int top);
    // An edit box that must hold a whole integer at OK ("Enter an integer.").
    QLineEdit* addIntEdit(int id, int* member, int x, int y, int w, int h);
    // The same within lo..hi ("Enter an integer between lo and hi.").
    QLineEdit* addIntEdit(int id, int* member, int lo, int hi, int x, int y, int w, int h);
    // An edit box where typing stops at `maxChars`; a longer text the program
    // put there is refused at OK ("Enter no more than N characters.").
    QLineEdit* addLimitedEdit(int id, QString* member, int maxChars, int x, int y, int w, int h);
    // A multi-line edit box; its line breaks are "\r\n" in the member.
    QPlainTextEdit* addTextBox(int id, QString* member, int x, int y, int w, int h);
    QCheckBox* addCheck(int id, int* member, const QString& caption, int x, int y, int w, int h);
    // A drop-down list without typing; the dialog fills it in onInitDialog().
    QComboBox* addList(int id, int x, int y, int w, int h);
    // A drop-down list without typing that opens on `items` with the first
    // chosen; at OK the index chosen goes to `index` and its text to `text`
    // (either may be null).
    QComboBox* addChoiceList(int id, int* index, QString* text, const QStringList& items, int x,
                             int y, int w, int h);
    // Radio buttons bound to one member: the index of the button checked.
    QButtonGroup* addRadioGroup(int* member);
    QRadioButton* addRadio(QButtonGroup* group, int index, int id, const QString& text, int x,
                           int y, int w = 120, int h = 12);
    // A push button of its own.
    QPushButton* addButton(int id, const QString& text, int x, int y, int w, int h);
    // OK, the default button, which runs the checks and takes the members.
    QPushButton* addOk(int x, int y, int w = 50, int h = 14);
    // The button that cancels, under the caption given.
    QPushButton* addCancel(const QString& text, int x, int y, int w = 50, int h = 14);
    enum class Cancel { Hidden, Shown };
    void addOkCancel(int okX, int okY, int cancelX, int cancelY, Cancel cancel = Cancel::Hidden);
    // A check of its own, run at OK after the field checks added before it.
    void addCheckAtOk(std::function<bool()> check);
    // The control that has the focus when the dialog opens, its text selected
    // or not. Without one, the first text field in the tab order, its text selected.
    void setFirstFocus(QWidget* edit, bool selectAll = false);

    // After the members are in their controls.
    virtual void onInitDialog() {}
    // When OK is pressed, before any check.
    virtual void onOkPressed() {}
    // After every check passed, before the controls go back into the members.
    virtual void onOk() {}

    void showEvent(QShowEvent* event) override;

private:
    // The text field Tab reaches first.
    QWidget* firstField() const;
    // An edit box bound to an integer member; its check is the caller's.
    QLineEdit* intEdit(int id, int* member, int x, int y, int w, int h);
    void membersToControls();
    void controlsToMembers();
    void onOkClicked();

    struct Binding {
        std::function<void()> load;  // member to control
        std::function<void()> store; // control to member
    };
    std::vector<Binding> m_bindings;
    std::vector<std::function<bool()>> m_checks;
    QWidget* m_firstFocus = nullptr;
    bool m_selectFirst = false;
};

} // namespace tavrel
