#include "window/CTavrel_InterfaceDlg.h"

#include "colourpicker/CXColourPicker.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CComPortSettingsDialog.h"
#include "dialogs/DialogTextEdit.h"
#include "dialogs/DialogUnits.h"
#include "emulatorlink/EmulatorPort.h"
#include "running/ButtonHandlers.h"
#include "sidewindows/SideWindowEntries.h"
#include "traffic/TracingPort.h"
#include "traffic/TrafficWindow.h"
#include "window/AboutEntry.h"
#include "window/AppIcon.h"
#include "window/ElidedLabel.h"
#include "window/EscapeGrace.h"
#include "window/MainButtons.h"
#include "window/MainWindowIds.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace tavrel {

namespace {

// The width the emulator's window needs beside the console with its panel
// under the screen at 1x, its frame and the gap counted; in the window's
// units, as the screen's room is. Its last layout, in pages, is narrower
// still, for a screen that has no more room than that (1280 x 720).
constexpr int kRoomForEmulator = 500;

} // namespace

CTavrel_InterfaceDlg::CTavrel_InterfaceDlg(PortOpener opener, QWidget* parent)
    : QDialog(parent),
      m_link(tracingOpener(opener ? std::move(opener) : besideOpener(), m_clock, m_handoff))
{
    setWindowTitle(QStringLiteral("Corvane System Module Serial Control Test Interface"));
    setWindowIcon(appicon::icon());
    setFont(DialogUnits::dialogFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildLayout();
    // The first control has the focus when the window opens, not the default
    // button: a first Enter or Space must not end the program.
    button(kIdOpenPort)->setFocus();
    m_op = std::make_unique<QtOperator>(this, m_status, m_progress);
    m_runner = std::make_unique<LineRunner>(m_link, m_clock, m_handoff, *m_op, this);
    connect(m_runner.get(), &LineRunner::busyChanged, this,
            [this](bool busy) { setCommandsEnabled(!busy); });
    connect(m_runner.get(), &LineRunner::lineChanged, this, &CTavrel_InterfaceDlg::showPortDisplay);
    m_escapeGrace = new EscapeGrace(this, m_clock);
    connect(m_runner.get(), &LineRunner::commandStopped, m_escapeGrace, &EscapeGrace::begin);

    setForegroundColor(kWhite);
    setBackgroundColor(kBlack);
    showPortDisplay();

    // The window's context menu: About where the platform's system menu
    // takes no entries of ours, Show Traffic, then the side windows' entries
    // (SideWindowEntries), each with its key.
    auto* menu = new QMenu(this);
    installAboutEntry(this, menu, [this] { showAbout(); });
    QAction* traffic =
        menu->addAction(QStringLiteral("Show &Traffic"), this, &CTavrel_InterfaceDlg::showTraffic);
    traffic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    for (const SideWindowEntry& entry : sideWindowEntries()) {
        const auto open = [this, run = entry.open] { run(*this); };
        QAction* action = menu->addAction(QString::fromUtf8(entry.caption), this, open);
        action->setShortcut(entry.keys);
        auto* key = new QShortcut(entry.keys, this);
        connect(key, &QShortcut::activated, this, open);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) { menu->exec(mapToGlobal(pos)); });
    auto* trafficKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(trafficKey, &QShortcut::activated, this, &CTavrel_InterfaceDlg::showTraffic);
}

CTavrel_InterfaceDlg::~CTavrel_InterfaceDlg()
{
    // The runner ends any sampling on the port, which goes before the child
    // windows (the Monitor takes what was sampled as it goes).
    m_runner.reset();
}

void CTavrel_InterfaceDlg::setCommandsEnabled(bool enabled)
{
    if (!enabled) {
        QWidget* focus = focusWidget();
        m_focusBeforeBusy = focus && focus->window() == this ? focus : nullptr;
    }
    for (QPushButton* b : std::as_const(m_buttons))
        b->setEnabled(enabled);
    if (enabled && m_focusBeforeBusy && isActiveWindow())
        m_focusBeforeBusy->setFocus();
    if (enabled)
        m_focusBeforeBusy = nullptr;
}

PortOpener CTavrel_InterfaceDlg::besideOpener()
{
    return [this](const std::string& portText, const std::string& baudText, OpenError& error) {
        // Only the lasting emulator has a window, and it opens only when this
        // starts it: the emulator is told where this window will be, and
        // this window moves there once it is known that the emulator started.
        QRect frame = frameGeometry();
        const std::optional<QPoint> aside =
            portText == EmulatorPort::kName ? roomBeside() : std::nullopt;
        if (aside)
            frame.moveTopLeft(*aside);
        std::unique_ptr<Port> port =
            openPortBeside(portText, baudText, screenRectText(frame), error);
        const auto* emulator = dynamic_cast<const EmulatorPort*>(port.get());
        if (aside && emulator && emulator->startedItsWindow())
            move(*aside);
        return port;
    };
}

std::optional<QPoint> CTavrel_InterfaceDlg::roomBeside() const
{
    const QScreen* where = screen();
    if (!where || !isVisible())
        return std::nullopt;
    const QRect room = where->availableGeometry();
    const QRect frame = frameGeometry();
    const bool roomLeft = frame.left() - room.left() >= kRoomForEmulator;
    const bool roomRight = room.right() - frame.right() >= kRoomForEmulator;
    if (roomLeft || roomRight)
        return std::nullopt;
    // To the nearer edge, which leaves the most room on the other side.
    const bool toLeft = frame.center().x() <= room.center().x();
    return QPoint(toLeft ? room.left() : room.right() + 1 - frame.width(), frame.top());
}

std::string CTavrel_InterfaceDlg::screenRectText() const
{
    return screenRectText(frameGeometry());
}

std::string CTavrel_InterfaceDlg::screenRectText(const QRect& frame) const
{
    // In the screen's pixels: the emulator may draw at another scale. A
    // screen's top-left corner is the same in pixels and in the window's units.
    const QScreen* where = screen();
    const qreal ratio = where ? where->devicePixelRatio() : 1.0;
    const QPoint origin = where ? where->geometry().topLeft() : QPoint();
    const auto pixels = [ratio](int units) { return qRound(units * ratio); };
    return QStringLiteral("%1,%2,%3,%4")
        .arg(origin.x() + pixels(frame.x() - origin.x()))
        .arg(origin.y() + pixels(frame.y() - origin.y()))
        .arg(pixels(frame.width()))
        .arg(pixels(frame.height()))
        .toStdString();
}

QPushButton* CTavrel_InterfaceDlg::addButton(const MainButton& row)
{
    auto* b = new QPushButton(QString::fromUtf8(row.caption), this);
    b->setObjectName(QString::number(row.id));
    DialogUnits(this).place(b, row.x, row.y, row.w, row.h);
    m_buttons.insert(row.id, b);
    const auto handler = row.handler;
    const auto own = ownButtonSlot(row.id);
    const QString caption = b->text().remove(QLatin1Char('&'));
    connect(b, &QPushButton::clicked, this, [this, handler, own, caption] {
        m_asking = caption;
        if (handler)
            handler(*this);
        else if (own)
            (this->*own)();
    });
    return b;
}

CTavrel_InterfaceDlg::Slot CTavrel_InterfaceDlg::ownButtonSlot(int id)
{
    switch (id) {
    case kIdOpenPort:
        return &CTavrel_InterfaceDlg::onOpenPort;
    case kIdClosePort:
        return &CTavrel_InterfaceDlg::onClosePort;
    case kIdQuit:
        return &CTavrel_InterfaceDlg::onQuit;
    default:
        return nullptr;
    }
}

void CTavrel_InterfaceDlg::buildLayout()
{
    const DialogUnits du(this);
    // Opens at its designed size, never smaller; it may grow.
    resize(du.size(484, 332));
    setMinimumSize(du.size(484, 332));
    auto group = [&](const QString& title, int x, int y, int w, int h) {
        du.place(new QGroupBox(title, this), x, y, w, h);
    };
    auto label = [&](const QString& text, int x, int y, int w, int h) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        du.place(l, x, y, w, h);
        return l;
    };
    auto picker = [&](int id, int x, int y, int w, int h) {
        auto* b = new CXColourPicker(this);
        b->setObjectName(QString::number(id));
        du.place(b, x, y, w, h);
        m_buttons.insert(id, b);
        return b;
    };
    // Group boxes first, so they lie behind the controls they frame.
    group(QStringLiteral("Serial Port"), 6, 6, 162, 96);
    group(QStringLiteral("General Functions"), 174, 6, 294, 96);
    group(QStringLiteral(" Drawing Functions"), 6, 108, 174, 90);
    group(QStringLiteral("Text Functions"), 186, 108, 96, 70);
    group(QStringLiteral("SD Card Functions"), 288, 108, 186, 126);
    group(QStringLiteral("Auxilliary Functions"), 6, 204, 258, 60);

    m_portDisplay = new ElidedLabel(this);
    m_portDisplay->setObjectName(QString::number(kIdPortDisplay));
    du.place(m_portDisplay, 101, 30, 71, 9);
    m_portState = label(QString(), 101, 40, 60, 9);
    m_portState->setObjectName(QStringLiteral("portState"));
    label(QStringLiteral("Note:  Be sure to \"Open\" your port before sending commands."), 96, 54,
          60, 36);

    label(QStringLiteral("Background Color:"), 180, 25, 62, 11);
    m_background = picker(kIdBackgroundColor, 186, 36, 79, 18);
    m_background->setAccessibleName(QStringLiteral("Background Color"));
    label(QStringLiteral("Foreground Color:"), 282, 25, 62, 11);
    m_foreground = picker(kIdForegroundColor, 288, 36, 79, 18);
    m_foreground->setAccessibleName(QStringLiteral("Foreground Color"));

    for (const MainButton& row : mainButtons())
        addButton(row);
    button(kIdQuit)->setDefault(true);
    // The colour buttons take their turn in the tab order beside their Set buttons.
    setTabOrder(button(kIdClosePort), m_background);
    setTabOrder(button(kIdClearScreen), m_foreground);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QString::number(kIdProgressBar));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    du.place(m_progress, 128, 278, 180, 12);
    m_progress->hide();

    label(QStringLiteral("Status Window"), 12, 282, 60, 8);
    // Enter in the status window presses nothing: it is read, not a field
    // of a form. Lines scroll sideways rather than wrap, without a bar that
    // would hide the reply line under the log line.
    auto* status = new DialogTextEdit(this);
    status->setEnterPressesDefault(false);
    m_status = status;
    m_status->setObjectName(QString::number(kIdStatusWindow));
    m_status->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_status->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeGrowingControls();
}

void CTavrel_InterfaceDlg::placeGrowingControls()
{
    const DialogUnits du(this);
    const QSize gained = (size() - du.size(484, 332)).expandedTo(QSize(0, 0));
    m_status->setGeometry(
        du.rect(28, 292, 397, 27).adjusted(0, 0, gained.width(), gained.height()));
    button(kIdQuit)->setGeometry(du.rect(432, 264, 50, 28).translated(gained.width(), 0));
}

void CTavrel_InterfaceDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeGrowingControls();
}

void CTavrel_InterfaceDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    // A key held down past the box it closed repeats into this window.
    if ((escape && m_escapeGrace->active()) || ((escape || enter) && event->isAutoRepeat())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

CommandContext CTavrel_InterfaceDlg::context()
{
    return CommandContext{m_link.port(), m_clock, *m_op};
}

Outcome CTavrel_InterfaceDlg::runCommand(const std::function<Outcome(CommandContext&)>& procedure)
{
    return m_runner->run(m_asking.isEmpty() ? QStringLiteral("The command") : m_asking, procedure);
}

TrafficLog& CTavrel_InterfaceDlg::traffic()
{
    m_handoff.deliver();
    return m_traffic;
}

ColorRef CTavrel_InterfaceDlg::foregroundColor() const
{
    return m_foreground->GetColor();
}

void CTavrel_InterfaceDlg::setForegroundColor(ColorRef color)
{
    m_foreground->SetColor(color);
}

ColorRef CTavrel_InterfaceDlg::backgroundColor() const
{
    return m_background->GetColor();
}

void CTavrel_InterfaceDlg::setBackgroundColor(ColorRef color)
{
    m_background->SetColor(color);
}

void CTavrel_InterfaceDlg::presetPort(const QString& portText, const QString& baudText)
{
    m_link.setTexts(portText.toStdString(), baudText.toStdString());
    showPortDisplay();
}

void CTavrel_InterfaceDlg::showPortDisplay()
{
    m_portDisplay->setFullText(QString::fromStdString(m_link.displayText()));
    const bool open = m_link.isOpen();
    m_portState->setText(open ? QStringLiteral("(open)") : QStringLiteral("(not open)"));
    // The port text is greyed while no port is open (still enabled, so its
    // tooltip shows).
    m_portDisplay->setForegroundRole(open ? QPalette::WindowText : QPalette::PlaceholderText);
}

void CTavrel_InterfaceDlg::onOpenPort()
{
    if (m_link.isOpen()) {
        m_op->message("Port is already open.");
        return;
    }
    CComPortSettingsDialog dlg(this);
    dlg.m_strBaud = QString::fromStdString(m_link.baudText());
    dlg.m_strPort = QString::fromStdString(m_link.portText());
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_runner->useLink(QStringLiteral("Open Port"), [&](Operator& op) {
        m_link.setTexts(dlg.m_strPort.toStdString(), dlg.m_strBaud.toStdString());
        // The new choice shows at once, even when opening fails.
        showPortDisplay();
        m_link.openAndReport(op);
    });
}

void CTavrel_InterfaceDlg::onClosePort()
{
    m_runner->useLink(QStringLiteral("Close Port"),
                      [this](Operator& op) { m_link.CloseComPort(op); });
}

void CTavrel_InterfaceDlg::onClearScreen()
{
    tavrel::onClearScreen(*this);
}

void CTavrel_InterfaceDlg::onQuit()
{
    if (m_runner->useLink(QStringLiteral("Quit"),
                          [this](Operator& op) { m_link.CloseComPort(op); }))
        accept();
}

void CTavrel_InterfaceDlg::showTraffic()
{
    m_handoff.deliver();
    if (!m_trafficWindow)
        m_trafficWindow = new TrafficWindow(m_traffic, this);
    m_trafficWindow->show();
    m_trafficWindow->raise();
    m_trafficWindow->activateWindow();
}

void CTavrel_InterfaceDlg::showAbout()
{
    CAboutDlg dlgAbout(this);
    dlgAbout.exec();
}

} // namespace tavrel
