#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tavrel::test {

// Acts on the next modal window of type T (a dialog or message box) once it
// is open: call before the code that opens it. Polls, so it works however deep
// the opening code is; modal windows of other types (the dialog that opens
// this one, one that is closing) are passed over. Gives up after `timeoutMs`.
// When a check in `action` fails, the window is closed if the action left it
// open, so the test fails at once rather than waiting on it for ever.
template <typename T> void whenModalOf(std::function<void(T*)> action, int timeoutMs = 5000)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    int waited = 0;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, action, timeoutMs]() mutable {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        waited += 10;
        if (!modal && waited < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            return;
        const QPointer<QWidget> open = modal;
        action(modal);
        if (open && open->isVisible() && QTest::currentTestFailed()) {
            if (auto* dialog = qobject_cast<QDialog*>(open.data()))
                dialog->reject();
            else
                open->close();
        }
    });
    timer->start();
}

// The same for whatever modal window opens next.
inline void whenModal(std::function<void(QWidget*)> action, int timeoutMs = 5000)
{
    whenModalOf<QWidget>(std::move(action), timeoutMs);
}

} // namespace tavrel::test
