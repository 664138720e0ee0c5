#pragma once

#include <QDialog>

namespace tavrel {

// "About Tavrel_Interface": the icon, the version line and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdOk = 1;

    explicit CAboutDlg(QWidget* parent = nullptr);
};

} // namespace tavrel
