/*
 * Sets the application's identity and button style, then reads the command line and runs the main
 * window modally. The options are processed before the window is built, so a request for help or
 * an unknown option ends the process inside the parser.
 */
#include "window/CTavrel_InterfaceApp.h"

#include "Version.h"
#include "window/AppInfo.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/ConsoleCommandLine.h"
#include "window/PlainButtonStyle.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace tavrel {

CTavrel_InterfaceApp::CTavrel_InterfaceApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(appinfo::kName);
    setApplicationVersion(QLatin1String(version::text()));
    setDesktopFileName(QStringLiteral("tavrel-interface")); // its menu entry and icon
    PlainButtonStyle::install();
}

int CTavrel_InterfaceApp::InitInstance()
{
    QCommandLineParser parser;
    const consolecommandline::Options options = consolecommandline::define(parser);
    const QCommandLineOption& portOption = options.port;
    const QCommandLineOption& baudOption = options.baud;
    parser.process(*this);

    CTavrel_InterfaceDlg dlg;
    if (parser.isSet(portOption) || parser.isSet(baudOption)) {
        // presetPort replaces both texts, so an option that was not given is filled from the link:
        // with only --baud 9600, the port text stays as it was.
        dlg.presetPort(parser.isSet(portOption) ? parser.value(portOption)
                                                : QString::fromStdString(dlg.link().portText()),
                       parser.isSet(baudOption) ? parser.value(baudOption)
                                                : QString::fromStdString(dlg.link().baudText()));
    }
    dlg.exec();
    return 0;
}

} // namespace tavrel
