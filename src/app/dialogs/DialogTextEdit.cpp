/*
 * Handles Enter and Ctrl+Tab itself and leaves other keys to QPlainTextEdit. An Enter that finds
 * no default button is ignored, so it travels on to the parent widget.
 */
#include "dialogs/DialogTextEdit.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tavrel {

DialogTextEdit::DialogTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // Makes the base class give up plain Tab and Shift+Tab for focus changes; keyPressEvent relies
    // on this when it passes them on.
    setTabChangesFocus(true);
}

QPushButton* DialogTextEdit::defaultButton(const QWidget* inside)
{
    const QWidget* window = inside->window();
    // findChildren also descends into child dialogs, so the window() comparison keeps their
    // default buttons out.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->isDefault() && b->isVisibleTo(window) && b->isEnabled() && b->window() == window)
            return b;
    }
    return nullptr;
}

void DialogTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl) {
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        if (!m_enterPressesDefault)
            return; // taken, so the window's default button is not pressed either
        if (QPushButton* b = defaultButton(this)) {
            b->click();
            return;
        }
        event->ignore();
        return;
    case Qt::Key_Tab:
        if (ctrl && !event->modifiers().testFlag(Qt::ShiftModifier)) {
            insertPlainText(QStringLiteral("\t"));
            return;
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace tavrel
