#include "Emulator.h"
#include "EmulatorOptions.h"
#include "Version.h"
#include "control/SecondStart.h"
#include "process/ProgramOutput.h"
#include "window/EmulatorWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <iostream>
#include <memory>

namespace tavrel::emulator {
namespace {

constexpr int kGap = 8;
// What a window manager adds around a window, at most: the borders and the
// title bar. Counted before the window shows, when its frame is not known yet.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

// Out of the taskbar or from behind other windows, to the front.
void bringForward(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

std::unique_ptr<EmulatorWindow> makeWindow(Emulator& emulator, const EmulatorOptions& options,
                                           EmulatorLayout layout)
{
    auto window = std::make_unique<EmulatorWindow>(emulator.module(),
                                                   QString::fromStdString(emulator.cardFolder()),
                                                   emulator.pacedAtLineRate(), layout);
    // The name the person gave the line where there is one (--link), else
    // where clients connect.
    const std::string& line = options.link.empty() ? emulator.address() : options.link;
    window->setWindowTitle(EmulatorWindow::titleFor(QString::fromStdString(line)));
    return window;
}

// The screen the console is on, and the console's frame in that screen's
// units: the console says where it is in the screen's pixels, since the two
// programs may draw at different scales.
QScreen* consoleScreen(const ScreenRect& pixels, ScreenRect& console)
{
    const auto rectOf = [](const QRect& r) {
        return ScreenRect{r.x(), r.y(), r.width(), r.height()};
    };
    QScreen* found = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (centredOn(pixels, rectOf(screen->geometry()), screen->devicePixelRatio()))
            found = screen;
    }
    if (found)
        console = inUnitsOf(pixels, rectOf(found->geometry()), found->devicePixelRatio());
    return found;
}

// The window beside the console that started it, on the screen the console is
// on, also where no window manager places windows: the roomiest layout that
// fits there, so neither covers the other. It leaves the keyboard to the console.
std::unique_ptr<EmulatorWindow> makeWindowBeside(Emulator& emulator, const EmulatorOptions& options,
                                                 const ScreenRect& pixels)
{
    ScreenRect console;
    QScreen* screen = consoleScreen(pixels, console);
    if (!screen)
        return makeWindow(emulator, options, {});
    const QRect room = screen->availableGeometry();
    const ScreenRect area{room.x(), room.y(), room.width(), room.height()};
    std::vector<ScreenSize> sizes;
    for (const EmulatorLayout& layout : EmulatorWindow::kLayouts) {
        const std::unique_ptr<EmulatorWindow> probe = makeWindow(emulator, options, layout);
        probe->adjustSize();
        sizes.push_back({probe->width() + kFrameWidth, probe->height() + kFrameHeight});
    }
    const std::size_t chosen = firstFitting(console, sizes, area, kGap);
    std::unique_ptr<EmulatorWindow> window =
        makeWindow(emulator, options, EmulatorWindow::kLayouts[chosen]);
    window->adjustSize();
    const ScreenPoint at =
        placeBeside(console, sizes[chosen].width, sizes[chosen].height, area, kGap);
    window->move(at.x, at.y);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    return window;
}

int runLoop(Emulator& emulator, const EmulatorOptions& options)
{
    std::unique_ptr<EmulatorWindow> window;
    if (!options.headless) {
        window = options.beside ? makeWindowBeside(emulator, options, *options.beside)
                                : makeWindow(emulator, options, {});
        QObject::connect(&emulator, &Emulator::changed, window.get(), &EmulatorWindow::refresh);
        QObject::connect(window.get(), &EmulatorWindow::lineRateChosen, &emulator,
                         &Emulator::setPacedAtLineRate);
        emulator.showWindow = [w = window.get()] { bringForward(*w); };
        window->show();
    }
    const int status = QCoreApplication::exec();
    emulator.finish();
    return status;
}

} // namespace
} // namespace tavrel::emulator

int main(int argc, char** argv)
{
    using namespace tavrel::emulator;
    namespace output = tavrel::programoutput;
    output::attach(); // a window program on Windows: its texts go where it was started from
    const std::string title = "tavrel-emulator";
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<EmulatorOptions> options = EmulatorOptions::parse(args, error);
    if (!options) {
        output::say(title, "tavrel-emulator: " + error + "\n" + EmulatorOptions::usage(), true);
        return 1;
    }
    if (options->help) {
        output::say(title, EmulatorOptions::usage(), false);
        return 0;
    }
    if (options->version) {
        output::say(title, title + " " + tavrel::version::text() + "\n", false);
        return 0;
    }
    if (const std::optional<int> handed = handToRunningEmulator(*options, title))
        return *handed;
    std::unique_ptr<QCoreApplication> app;
    if (options->headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);

    Emulator emulator(*options);
    if (!emulator.start(error)) {
        output::say(title, "tavrel-emulator: " + error + "\n", true);
        return 1;
    }
    // Whoever started us reads where to connect from the first line.
    std::cout << emulator.address() << std::endl;
    return runLoop(emulator, *options);
}
