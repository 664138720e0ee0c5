// The Monitor's sample rate through the console's runner, the way the Monitor
// window samples: four ADC channels and the pins, interval 0, on the main
// window's port to a fresh emulator ("emulator:new", the one beside this
// program), for a few seconds.
//
//   QT_QPA_PLATFORM=offscreen monitor_runner_timing [SECONDS]   (default 3)

#include "monitor/MonitorSampler.h"
#include "running/LineRunner.h"
#include "window/CTavrel_InterfaceDlg.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <atomic>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace tavrel;
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: monitor_runner_timing [SECONDS]\n");
        return 2;
    }
    CTavrel_InterfaceDlg dlg;
    dlg.link().setTexts("emulator:new", "115200");
    if (!dlg.link().openAndReport(dlg.op())) {
        std::printf("the emulator could not be opened: %s\n",
                    dlg.statusWindow()->toPlainText().toStdString().c_str());
        return 1;
    }
    MonitorChoice choice;
    choice.channels = {0, 1, 2, 3};
    choice.pins = true;
    std::atomic<std::uint64_t> samples{0};
    std::int64_t elapsedMs = 0;
    std::uint64_t failed = 0;
    const auto sampling = [&](CommandContext& ctx, const std::atomic<bool>& stop) {
        MonitorSampler sampler(ctx, choice);
        sampler.run(
            MonitorLimit{0, static_cast<std::int64_t>(seconds * 1000)},
            [&stop] { return stop.load(); }, [&samples](const MonitorSample&) { ++samples; });
        elapsedMs = sampler.elapsedMs();
        failed = sampler.failedReads();
    };
    if (!dlg.runner().startSampling(sampling, [&app] { app.quit(); }))
        return 1;
    app.exec();
    const double rate =
        static_cast<double>(samples.load()) * 1000.0 / static_cast<double>(elapsedMs);
    std::printf("monitor 4 channels + pins, interval 0, through the runner on \"emulator:new\" at "
                "115200: %.1f samples/s, %llu failed reads over %.1f s\n",
                rate, static_cast<unsigned long long>(failed), elapsedMs / 1000.0);
    return 0;
}
