// How fast the Monitor's plot redraws with a full minute on it: four ADC
// channels and the pins at 350 samples a second (what 115200 baud allows for
// four channels), one read in a hundred failed, drawn into an image the
// window's size again and again while new samples scroll in as they would
// between two frames. Frames a second; the window aims at 30.
//
//   QT_QPA_PLATFORM=offscreen monitor_plot_timing [LAST_FRAME.png]
#include "sidewindows/MonitorPlot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace tavrel::bench {
namespace {

constexpr int kRate = 350; // samples a second
constexpr int kFrames = 200;
constexpr int kPerFrame = kRate / 30; // samples that come between two frames at 30 a second

MonitorSample sampleAt(std::int64_t n)
{
    MonitorSample s;
    s.elapsedMs = n * 1000 / kRate;
    const double t = static_cast<double>(s.elapsedMs) / 1000.0;
    for (int channel = 0; channel < 4; ++channel) {
        if ((n + channel * 37) % 100 == 0)
            continue; // a failed read: a gap
        s.adc[static_cast<std::size_t>(channel)] =
            static_cast<int>(512 + 300 * std::sin(t * (1 + channel)) + (n * 7919 % 13));
    }
    s.pins = static_cast<std::uint8_t>((n / 175) & 0xFF);
    return s;
}

int run(const char* lastFrame)
{
    MonitorPlot plot;
    MonitorChoice choice;
    choice.channels = {0, 1, 2, 3};
    choice.pins = true;
    plot.setChoice(choice);
    plot.resize(plot.sizeHint());
    std::int64_t n = 0;
    for (; n < 60 * kRate; ++n)
        plot.add(sampleAt(n));
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);

    QElapsedTimer clock;
    clock.start();
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int k = 0; k < kPerFrame; ++k)
            plot.add(sampleAt(n++));
        plot.render(&image);
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("monitor plot redraw: 60 s of 4 channels and the pins at %d samples/s "
                "(%zu samples), %dx%d: %.1f frames/s (%.2f ms a frame; aim 30 frames/s)\n",
                kRate, plot.sampleCount(), plot.width(), plot.height(), kFrames / seconds,
                seconds * 1000.0 / kFrames);
    if (lastFrame)
        image.save(QString::fromLocal8Bit(lastFrame));
    return 0;
}

} // namespace
} // namespace tavrel::bench

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return tavrel::bench::run(argc > 1 ? argv[1] : nullptr);
}
