#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>

// tavrel-interface's command line: --port, --baud, --help and --version.
namespace tavrel::consolecommandline {

struct Options {
    QCommandLineOption port;
    QCommandLineOption baud;
};

// Puts the console's options on `parser` and returns the two the window reads.
Options define(QCommandLineParser& parser);

// --help and --version are answered before any window, so they work without
// a display: the exit status once answered (or refused), nullopt when the
// window is to start.
std::optional<int> answerWithoutWindow(int argc, char** argv);

} // namespace tavrel::consolecommandline
