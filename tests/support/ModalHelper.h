#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tavrel::test {

// Acts on the next modal window (dialog or message box) once it is open:
// call before the code that opens it. Polls, so it works however deep the
// opening code is; gives up after `timeoutMs`.
inline void whenModal(std::function<void(QWidget*)> action, int timeoutMs = 5000)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    int waited = 0;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, action, timeoutMs]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        waited += 10;
        if (!modal && waited < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            action(modal);
    });
    timer->start();
}

} // namespace tavrel::test
