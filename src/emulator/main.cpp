#include "Emulator.h"
#include "EmulatorOptions.h"
#include "EmulatorWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <iostream>
#include <memory>

namespace tavrel::emulator {
namespace {

// Opens the window beside the console's, on the screen the console is on,
// also where no window manager places windows.
void placeBesideConsole(QWidget& window, const ScreenRect& console)
{
    window.adjustSize();
    const QPoint centre(console.x + console.width / 2, console.y + console.height / 2);
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const ScreenPoint at = placeBeside(console, window.width(), window.height(),
                                       {room.x(), room.y(), room.width(), room.height()}, 8);
    window.move(at.x, at.y);
}

int runLoop(Emulator& emulator, const EmulatorOptions& options)
{
    std::unique_ptr<EmulatorWindow> window;
    if (!options.headless) {
        window = std::make_unique<EmulatorWindow>(emulator.module(),
                                                  QString::fromStdString(emulator.cardFolder()),
                                                  emulator.pacedAtLineRate());
        QObject::connect(&emulator, &Emulator::changed, window.get(), &EmulatorWindow::refresh);
        QObject::connect(window.get(), &EmulatorWindow::lineRateChosen, &emulator,
                         &Emulator::setPacedAtLineRate);
        if (options.beside)
            placeBesideConsole(*window, *options.beside);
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
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<EmulatorOptions> options = EmulatorOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "tavrel-emulator: %s\n%s", error.c_str(), EmulatorOptions::usage());
        return 1;
    }
    if (options->help) {
        std::fputs(EmulatorOptions::usage(), stdout);
        return 0;
    }
    std::unique_ptr<QCoreApplication> app;
    if (options->headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);

    Emulator emulator(*options);
    if (!emulator.start(error)) {
        std::fprintf(stderr, "tavrel-emulator: %s\n", error.c_str());
        return 1;
    }
    // Whoever started us reads where to connect from the first line.
    std::cout << emulator.address() << std::endl;
    return runLoop(emulator, *options);
}
