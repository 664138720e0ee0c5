#pragma once

#include <QDialog>

namespace tavrel {

// "About Tavrel_Interface": the icon, the version line, the release and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdOk = 1;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Release 1.2.3": the version tavrel-interface --version prints.
    static QString releaseText();
};

} // namespace tavrel
