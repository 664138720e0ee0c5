// How the console's window answers while a full picture goes out at the
// line's rate: the longest its event loop went without turning (a 5 ms timer
// that should tick on time) and the longest gap between two repaints of the
// status window (it says how far the upload got), during Display Image of
// 320 x 240 at 16 bits to
// tavrel-emulator --headless --baud 115200 over socket://.
//
//   QT_QPA_PLATFORM=offscreen window_answer_timing
#include "BenchPicture.h"
#include "commands/image/DisplayImage.h"
#include "emulatorlink/ChildProcess.h"
#include "window/CTavrel_InterfaceDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavrel::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kTickMs = 5;

// Times every repaint of one widget.
class PaintClock : public QObject {
public:
    explicit PaintClock(const QElapsedTimer& clock) : m_clock(clock) {}
    std::vector<qint64> at;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            at.push_back(m_clock.nsecsElapsed());
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_clock;
};

qint64 longestGap(const std::vector<qint64>& at)
{
    qint64 longest = 0;
    for (std::size_t i = 1; i < at.size(); ++i)
        longest = std::max(longest, at[i] - at[i - 1]);
    return longest;
}

int run()
{
    const fs::path card =
        fs::temp_directory_path() / ("tavrel-bench-window-" + std::to_string(::getpid()));
    fs::create_directories(card);
    std::string error, address;
    std::unique_ptr<ChildProcess> emulator = ChildProcess::start(
        TAVREL_EMULATOR,
        {"--headless", "--baud", "115200", "--sd", card.string(), "--tcp", "127.0.0.1:0"}, error);
    if (!emulator || !emulator->readFirstLine(5000, address, error)) {
        std::printf("the emulator did not start: %s\n", error.c_str());
        return 1;
    }

    CTavrel_InterfaceDlg dlg;
    dlg.show();
    dlg.link().setTexts("socket://" + address, "115200");
    dlg.link().openAndReport(dlg.op());

    QElapsedTimer clock;
    clock.start();
    PaintClock paints(clock);
    dlg.statusWindow()->viewport()->installEventFilter(&paints);
    std::vector<qint64> ticks;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });

    DisplayImageParams params;
    params.image = picture();
    qint64 began = 0;
    qint64 ended = 0;
    QTimer::singleShot(0, [&] {
        tick.start();
        began = clock.nsecsElapsed();
        dlg.runCommand(displayImage, params);
        ended = clock.nsecsElapsed();
        tick.stop();
        QApplication::quit();
    });
    QApplication::exec();
    emulator.reset();
    std::error_code ec;
    fs::remove_all(card, ec);

    const bool acknowledged = dlg.op().status().find("> Command Acknowledged") != std::string::npos;
    std::printf("window answer during a 320x240 16-bit picture at 115200 baud: upload %.1f s%s, "
                "longest event-loop gap %.1f ms (timer every %d ms), longest gap between "
                "status window repaints %.1f ms (%zu repaints)\n",
                (ended - began) / 1e9, acknowledged ? "" : " (NOT acknowledged)",
                longestGap(ticks) / 1e6, kTickMs, longestGap(paints.at) / 1e6, paints.at.size());
    return acknowledged ? 0 : 1;
}

} // namespace
} // namespace tavrel::bench

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return tavrel::bench::run();
}
