/*
 * Shows the traffic log in a window with buttons to clear, save and hide it. A timer that runs
 * only while the window is shown calls refresh(), which updates the view and the note on dropped
 * bytes. Clearing and saving act on the log itself, not on the rows in sight.
 */
#include "traffic/TrafficWindow.h"

#include "files/AtomicFile.h"
#include "traffic/TrafficView.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

TrafficWindow::TrafficWindow(TrafficLog& log, QWidget* parent)
    : QDialog(parent), m_log(log), m_view(new TrafficView(log, this)), m_dropped(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Traffic"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(false);
    resize(720, 360);

    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("clear"));
    auto* save = new QPushButton(QStringLiteral("Save..."), this);
    save->setObjectName(QStringLiteral("save"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Keeps Enter from pressing one of these buttons, which a QDialog would otherwise allow.
    for (QPushButton* b : {clear, save, close})
        b->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &TrafficWindow::clearLog);
    connect(save, &QPushButton::clicked, this, &TrafficWindow::save);
    // Hiding keeps the window and its view for the next time; hideEvent() then stops the timer.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);

    m_dropped->setObjectName(QStringLiteral("dropped"));
    m_dropped->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dropped, 1);
    buttons->addWidget(clear);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    // Only the interval is set here; showEvent() starts the timer.
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &TrafficWindow::refresh);
}

void TrafficWindow::refresh()
{
    m_view->refresh();
    const std::uint64_t dropped = m_log.droppedBytes();
    m_dropped->setVisible(dropped != 0);
    // The English locale groups digits the same way on every system: 1234567 reads 1,234,567.
    if (dropped != 0)
        m_dropped->setText(
            QStringLiteral("Older traffic dropped: %1 bytes (the last %2 MB are kept).")
                .arg(QLocale(QLocale::English).toString(qulonglong(dropped)))
                .arg(TrafficLog::kDefaultLimit / (1024 * 1024)));
}

void TrafficWindow::clearLog()
{
    m_log.clear();
    // Empties the view at once instead of at the next tick.
    refresh();
}

// Returns whether the save succeeded. `why` may be null; otherwise it receives the cause text on
// success as well as on failure, so callers go by the return value.
bool TrafficWindow::saveTo(const QString& path, QString* why)
{
    // Written whole or not at all, as every save: a device, a FIFO or a
    // folder at the path is refused, never replaced.
    const std::string text = m_log.traceText();
    const SaveResult saved =
        saveFileAtomically(path.toStdString(), std::vector<std::uint8_t>(text.begin(), text.end()));
    if (why)
        *why = QString::fromStdString(saved.cause);
    return saved.ok();
}

void TrafficWindow::save()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Traffic"),
                                                      QStringLiteral("traffic.trace"));
    // An empty path means the dialog was cancelled, which is no error.
    if (path.isEmpty())
        return;
    QString why;
    if (!saveTo(path, &why))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The traffic could not be saved to %1.").arg(path) +
                                 (why.isEmpty() ? QString() : QStringLiteral("\n%1").arg(why)));
}

void TrafficWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Catches up on what was logged while hidden, without waiting for the first tick.
    refresh();
    m_timer.start();
}

void TrafficWindow::hideEvent(QHideEvent* event)
{
    // The log can keep growing while hidden; only the redrawing stops.
    m_timer.stop();
    QDialog::hideEvent(event);
}

} // namespace tavrel
