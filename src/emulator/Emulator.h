#pragma once

#include "CardFolder.h"
#include "EmulatorOptions.h"
#include "IdleWatch.h"
#include "Module.h"
#include "PumpTimer.h"
#include "SignalWatch.h"
#include "control/ControlDesk.h"
#include "lines/Line.h"
#include "lines/LineConditions.h"
#include "traffic/TraceFile.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace tavrel::emulator {

// The module on its line, driven by the Qt event loop: the line's
// descriptors and the system's signals are watched, one timer drives the module's
// own time-outs and another releases paced or delayed bytes when due.
class Emulator : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;
    // A paced stream is taken in batches of this much line time; its last
    // byte, and every answer, exactly when due.
    static constexpr std::int64_t kBatchNs = 1'000'000;

    explicit Emulator(EmulatorOptions options);
    ~Emulator() override;

    // Prepares the card folder, the module and the line. False with the reason in `error`.
    bool start(std::string& error);
    // Where a client connects: the terminal's path, HOST:PORT, or the socket's path.
    const std::string& address() const { return m_address; }
    module::Module& module() { return *m_module; }
    // The SD card's host folder.
    const std::string& cardFolder() const { return m_card.path(); }
    // Whether bytes cross at the line's rate rather than as fast as the PC sends.
    bool pacedAtLineRate() const { return m_lineRate; }
    void setPacedAtLineRate(bool on);
    // The rate bytes are paced at now; 0 when they are not.
    long pacingBaud() const { return m_conditions.baud(); }
    // Writes the screenshot (when one was asked for) and removes what the run made.
    void finish();
    // Brings the emulator's window forward when the control desk is asked to;
    // unset while it runs without one.
    std::function<void()> showWindow;

signals:
    // Something the window shows changed.
    void changed();

private:
    bool openLine(std::string& error);
    bool makeLink(std::string& error);
    // The control desk beside the local link, when there is one.
    bool openControl(std::string& error);
    void lineAcceptable();
    void lineReadable();
    void tick();
    void updatePacing();
    void lineWritable();
    void pump();
    void rewatch();
    void writeScreenshot();
    void trace(tavrel::Direction direction, const std::vector<std::uint8_t>& bytes,
               std::int64_t nowNs);

    EmulatorOptions m_options;
    CardFolder m_card;
    std::unique_ptr<module::Module> m_module;
    std::unique_ptr<Line> m_line;
    std::unique_ptr<ControlDesk> m_control;
    LineConditions m_conditions;
    std::string m_address;
    long m_received = 0;         // bytes from the line so far, for hangup-after
    std::int64_t m_answerNs = 0; // while the module takes input: when that input was through
    std::unique_ptr<tavrel::TraceFile> m_trace;
    std::int64_t m_startNs = 0; // trace times count from the start
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    SignalWatch m_signals;
    QTimer m_tickTimer;
    PumpTimer m_pumpTimer;
    QTimer m_parentTimer;
    IdleWatch m_idle;
    bool m_lineRate;
    bool m_readSoon = false; // a read of what a line without descriptors holds is on its way
    bool m_finished = false;
};

} // namespace tavrel::emulator
