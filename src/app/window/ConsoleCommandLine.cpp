/*
 * Defines the console's options once for two readers: the start of the window, and the early
 * answer to help and version. The early answer scans the raw arguments first and makes a core
 * application only when it finds one of those words. Otherwise it returns with no application
 * object made, which leaves the caller free to create the single one Qt allows.
 */
#include "window/ConsoleCommandLine.h"

#include "Version.h"
#include "link/SerialLink.h"
#include "process/ProgramOutput.h"

#include <QCoreApplication>
#include <cstring>

namespace tavrel::consolecommandline {

Options define(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Serial control and test console for the display module."));
    parser.addHelpOption();
    // -V, -v and --version alike, as for tavrel-cli and tavrel-emulator.
    parser.addOption(
        QCommandLineOption({QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("version")},
                           QStringLiteral("Displays version information.")));
    Options options{
        QCommandLineOption(QStringLiteral("port"),
                           QStringLiteral("The port text to start with: %1, "
                                          "socket://HOST:PORT, rfc2217://HOST:PORT, emulator or "
                                          "emulator:new "
                                          "(default: %2).")
                               .arg(QLatin1String(SerialLink::kDevicePortKind),
                                    QLatin1String(SerialLink::kDefaultPort)),
                           QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("baud"), QStringLiteral("The rate to start with."),
                           QStringLiteral("RATE"))};
    parser.addOption(options.port);
    parser.addOption(options.baud);
    return options;
}

std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        // Only whole arguments match: --version counts, while --port emulator leaves asked false
        // and the window is to start.
        for (const char* word : {"--help", "-h", "-?", "--help-all", "--version", "-v", "-V"})
            asked = asked || std::strcmp(argv[i], word) == 0;
    }
    if (!asked)
        return std::nullopt;
    QCoreApplication app(argc, argv); // no display needed
    QCoreApplication::setApplicationName(QStringLiteral("tavrel-interface"));
    QCoreApplication::setApplicationVersion(QLatin1String(version::text()));
    QCommandLineParser parser;
    define(parser);
    const std::string title = "tavrel-interface";
    // parse reports a bad option through its result, where process would exit, so the error can go
    // out through programoutput: --help beside an unknown option gives the error and status 1, not
    // the help text.
    if (!parser.parse(QCoreApplication::arguments())) {
        programoutput::say(title, title + ": " + parser.errorText().toStdString() + "\n", true);
        return 1;
    }
    // Version wins when both version and help are asked for.
    const QString text =
        parser.isSet(QStringLiteral("version"))
            ? QStringLiteral("tavrel-interface %1\n").arg(QLatin1String(version::text()))
            : parser.helpText();
    programoutput::say(title, text.toStdString(), false);
    return 0;
}

} // namespace tavrel::consolecommandline
