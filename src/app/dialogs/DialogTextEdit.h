#pragma once

#include <QPlainTextEdit>

class QPushButton;

namespace tavrel {

// A multi-line edit box that keys like one in a dialog: Enter presses the
// window's default button, Ctrl+Enter starts a new line, Tab and Shift+Tab
// move the focus on, Ctrl+Tab puts a tab into the text.
class DialogTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DialogTextEdit(QWidget* parent = nullptr);

    // Whether Enter presses the default button (true) or does nothing.
    void setEnterPressesDefault(bool presses) { m_enterPressesDefault = presses; }

    // The visible, enabled default button of the window the box is in.
    static QPushButton* defaultButton(const QWidget* inside);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_enterPressesDefault = true;
};

} // namespace tavrel
