#pragma once

#include "commands/Command.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

class QWidget;

namespace tavrel {

class QtOperator;
class SerialLink;
class TrafficHandoff;

// The one way to the line: every use of the port (a window command, a Card
// or Capture operation, the Monitor's sampling, Open and Close Port) goes
// through here, one at a time, off the window's thread. A request either
// runs, waits its turn (a command waits for the Monitor to stop), or is
// refused with a message box saying so; none is dropped.
//
// Threads: every member is for the window's thread only. The procedures run
// on a thread of their own and reach the operator through a relay that
// carries each call over to the window's thread.
class LineRunner : public QObject {
    Q_OBJECT
public:
    using Procedure = std::function<Outcome(CommandContext&)>;
    // Samples until `stop` is set or the line closes.
    using Sampling = std::function<void(CommandContext&, const std::atomic<bool>& stop)>;

    // `window` owns the operator's Stop and takes no input while a command runs.
    LineRunner(SerialLink& link, Clock& clock, TrafficHandoff& handoff, QtOperator& op,
               QWidget* window);
    ~LineRunner() override;

    // Whether a command (or Open or Close Port) holds the line; sampling yields
    // to a command, so it does not count.
    bool busy() const { return m_busy; }
    bool sampling() const { return m_samplingActive; }
    // Whether a port is open on the line.
    bool lineOpen() const;
    // The traffic recorded so far, to the Traffic window now.
    void deliverTraffic();

    // Runs `procedure` to its end and returns its outcome; meanwhile the
    // window repaints, the Traffic window follows and only Stop or Esc are
    // heard. Sampling stops first. While another command runs it is refused:
    // "<what> was not started: ..." in a message box, and Refused returned.
    Outcome run(const QString& what, const Procedure& procedure);
    // Open and Close Port on the window's thread (an emulator it starts
    // places its window beside this one), refused the same way while busy.
    // `use` gets the operator the window shows.
    bool useLink(const QString& what, const std::function<void(Operator&)>& use);

    // Starts sampling in the background; `ended` is called on the window's
    // thread once it has ended (asked to, or the line closed). False with a
    // message box while a command runs.
    [[nodiscard]] bool startSampling(const Sampling& sampling, std::function<void()> ended);
    // Asks the sampling to end and returns once it has (within one request's
    // time-out); the window repaints meanwhile. `ended` has been called.
    void stopSampling();
    // The same without an event loop and without calling `ended` (for a
    // window going away).
    void endSamplingNow();

    // The text of a refusal while the line is busy.
    static QString refusalText(const QString& what);

    // While idle, every 250 ms: an open line closed at its far end is
    // noticed without a command (said once, closed, lineChanged).
    void checkIdleLine();

signals:
    // A command began or ended: windows grey their actions meanwhile.
    void busyChanged(bool busy);
    // The port was opened or closed (or found closed at its far end).
    void lineChanged();
    // The operator stopped the command that just ended (Stop or Esc).
    void commandStopped();

private:
    bool refuseWhileBusy(const QString& what);
    void setBusy(bool busy);
    // After each use of the line: its traffic to the Traffic window; a line
    // closed at the far end is said once and closed.
    void useEnded();
    void samplingEnded();

    SerialLink& m_link;
    Clock& m_clock;
    TrafficHandoff& m_handoff;
    QtOperator& m_op;
    QWidget* m_window;
    QTimer m_trafficTimer;
    QTimer m_idleWatch;
    bool m_busy = false;

    std::thread m_sampler;
    std::atomic<bool> m_stopSampling{false};
    std::atomic<bool> m_samplingDone{false};
    bool m_samplingActive = false; // until `ended` has been called
    bool m_joining = false;        // stopSampling() waits for the sampler's thread
    std::function<void()> m_samplingEnded;
};

} // namespace tavrel
