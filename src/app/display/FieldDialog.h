#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the parameter dialogs of the display commands share: fields bound to
// members, copied into their controls when the dialog opens and back when OK
// is pressed; OK as the default button and a Cancel that is there but hidden,
// so Esc and the close box cancel. Laid out in dialog units.
class FieldDialog : public QDialog {
    Q_OBJECT
protected:
    FieldDialog(QWidget* parent, const QString& caption, int width, int height);

    QLabel* addLabel(const QString& text, int x, int y, int w, int h);
    // An edit box with automatic horizontal scrolling, no limit, no validation.
    QLineEdit* addEdit(int id, QString* member, int x, int y, int w = 30, int h = 12);
    // A multi-line edit box; its line breaks are "\r\n" in the member.
    QPlainTextEdit* addTextBox(int id, QString* member, int x, int y, int w, int h);
    QCheckBox* addCheck(int id, int* member, const QString& caption, int x, int y, int w, int h);
    // A drop-down list without typing.
    QComboBox* addList(int id, int x, int y, int w, int h);
    void addOkCancel(int x, int y);

    // After the members are in their controls (the lists get their items here).
    virtual void onInitDialog() {}
    // Before the controls go back into the members.
    virtual void onOk() {}

    void showEvent(QShowEvent* event) override;

private:
    void membersToControls();
    void controlsToMembers();

    struct TextBinding {
        QWidget* control;
        QString* member;
    };
    struct CheckBinding {
        QCheckBox* control;
        int* member;
    };
    std::vector<TextBinding> m_texts;
    std::vector<CheckBinding> m_checks;
    bool m_initialised = false;
};
