#pragma once

#include "commands/Command.h"
#include "link/SerialLink.h"
#include "protocol/Colour.h"
#include "running/CommandHost.h"
#include "running/LineRunner.h"
#include "running/QtOperator.h"
#include "running/RememberedCoords.h"
#include "serial/Clock.h"
#include "traffic/TrafficHandoff.h"
#include "traffic/TrafficLog.h"
#include "window/ElidedLabel.h"

#include <QDialog>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavrel {

struct MainButton;
class TrafficWindow;
class EscapeGrace;
class CXColourPicker;

// The main window: the port and its texts, the colour buttons, the status
// window, the progress bar and the remembered coordinate texts; one button
// per command. It outlives every command; commands borrow what they need
// through the CommandHost it is.
class CTavrel_InterfaceDlg : public QDialog, public CommandHost {
    Q_OBJECT
public:
    // Without an opener, the platform's, and an emulator it starts opens its
    // window beside this one.
    explicit CTavrel_InterfaceDlg(PortOpener opener = {}, QWidget* parent = nullptr);
    ~CTavrel_InterfaceDlg() override;

    QPushButton* button(int id) const { return m_buttons.value(id, nullptr); }
    SerialLink& link() { return m_link; }
    QtOperator& op() override { return *m_op; }
    CommandContext context();
    RememberedCoords& coords() override { return m_coords; }
    QString& lastPicture() override { return m_lastPicture; }
    QWidget* dialogParent() override { return this; }

    ColorRef foregroundColor() const override;
    void setForegroundColor(ColorRef color) override;
    ColorRef backgroundColor() const override;
    void setBackgroundColor(ColorRef color);

    QProgressBar* progressBar() const { return m_progress; }
    // The traffic so far, what a running command recorded included.
    TrafficLog& traffic();
    TrafficWindow* trafficWindow() const { return m_trafficWindow; }
    QPlainTextEdit* statusWindow() const { return m_status; }
    ElidedLabel* portDisplay() const { return m_portDisplay; }
    EscapeGrace& escapeGrace() const { return *m_escapeGrace; }
    // "(not open)" or "(open)", beside the port text.
    QLabel* portState() const { return m_portState; }
    // The window's frame on the screen as "X,Y,W,H", in the screen's pixels.
    std::string screenRectText() const;

    LineRunner& runner() override { return *m_runner; }
    using CommandHost::runCommand;
    Outcome runCommand(const std::function<Outcome(CommandContext&)>& procedure) override;

    // Whether a command runs (the window then takes no other).
    bool commandRunning() const { return m_runner->busy(); }

    // Port and rate texts given on the command line, before the window shows.
    void presetPort(const QString& portText, const QString& baudText);

public slots:
    void onOpenPort();
    void onClosePort();
    void onClearScreen();
    void onQuit();
    void showAbout();
    // The "Traffic" window (right-click menu, Ctrl+T).
    void showTraffic();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Esc is Cancel and Enter presses Quit, but not an Esc meant for a stop
    // or a box that has just gone.
    void keyPressEvent(QKeyEvent* event) override;

private:
    PortOpener besideOpener();
    // Where this window goes to make room for the emulator's window beside
    // it: a screen edge when neither side has room for it; none when it may stay.
    std::optional<QPoint> roomBeside() const;
    // A frame of this window's as "X,Y,W,H" in the screen's pixels.
    std::string screenRectText(const QRect& frame) const;
    void buildLayout();
    QPushButton* addButton(const MainButton& row);
    // The slot of a button the table leaves to the window (Open Port, Close
    // Port, Quit); null for the others.
    using Slot = void (CTavrel_InterfaceDlg::*)();
    static Slot ownButtonSlot(int id);
    void showPortDisplay();
    // The status window takes the room the window gains; Quit keeps to the
    // right edge; everything else keeps its place.
    void placeGrowingControls();
    // Greys the command buttons while the line is busy; the focus comes back
    // to where it was.
    void setCommandsEnabled(bool enabled);

    // Every byte on the port goes through the traffic log (the Traffic window).
    SteadyClock m_clock;
    TrafficLog m_traffic;
    TrafficHandoff m_handoff{m_traffic};
    SerialLink m_link;
    RememberedCoords m_coords;
    QString m_lastPicture;
    QMap<int, QPushButton*> m_buttons;
    ElidedLabel* m_portDisplay = nullptr;
    QLabel* m_portState = nullptr;
    QPlainTextEdit* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    // the colour buttons hold the two colours themselves
    CXColourPicker* m_foreground = nullptr;
    CXColourPicker* m_background = nullptr;
    std::unique_ptr<QtOperator> m_op;
    std::unique_ptr<LineRunner> m_runner;
    EscapeGrace* m_escapeGrace = nullptr;
    TrafficWindow* m_trafficWindow = nullptr; // made when first shown
    QString m_asking; // the caption of the button whose command is asked for
    QWidget* m_focusBeforeBusy = nullptr;
};

} // namespace tavrel
