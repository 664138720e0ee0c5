#pragma once

#include <QApplication>

namespace tavrel {

// The application: runs the main window and ends when it closes.
class CTavrel_InterfaceApp : public QApplication {
    Q_OBJECT
public:
    CTavrel_InterfaceApp(int& argc, char** argv);
    // Runs the main window modally; returns the process's exit status.
    int InitInstance();
};

} // namespace tavrel
