/*
 * Turns the command line into a starting port and rate and runs the main window. The constructor
 * installs the button style before InitInstance() creates the window; InitInstance() then stays in
 * the window's exec() until it closes.
 */
#include "CTavrel_InterfaceApp.h"

#include "AppInfo.h"
#include "CTavrel_InterfaceDlg.h"
#include "PlainButtonStyle.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace tavrel {

CTavrel_InterfaceApp::CTavrel_InterfaceApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(appinfo::kName);
    setApplicationVersion(QStringLiteral("1.0"));
    PlainButtonStyle::install();
}

int CTavrel_InterfaceApp::InitInstance()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serial control and test console for the display module."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("The port text to start with: a device "
                                                       "path, socket://HOST:PORT, emulator "
                                                       "or emulator:new."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption baudOption(
        QStringLiteral("baud"), QStringLiteral("The rate to start with."), QStringLiteral("RATE"));
    parser.addOption(portOption);
    parser.addOption(baudOption);
    // On --help or an unknown option process() ends the program itself, so no window is made.
    parser.process(*this);

    CTavrel_InterfaceDlg dlg;
    if (parser.isSet(portOption) || parser.isSet(baudOption)) {
        // presetPort() takes both values, so an option not given is filled from the window's link.
        // With --baud 9600 alone, the link's own port text goes in with "9600".
        dlg.presetPort(parser.isSet(portOption) ? parser.value(portOption)
                                                : QString::fromStdString(dlg.link().portText()),
                       parser.isSet(baudOption) ? parser.value(baudOption)
                                                : QString::fromStdString(dlg.link().baudText()));
    }
    dlg.exec();
    return 0;
}

} // namespace tavrel
