#pragma once

#include "dialogs/BoundDialog.h"

class QLineEdit;

namespace tavrel {

// "Read bytes from SD Card": how many bytes to read from the card's open file.
class CReadSdDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdCount = 1018;

    explicit CReadSdDialog(QWidget* parent = nullptr);

    int m_nBytes = 0;

    QLineEdit* countEdit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

} // namespace tavrel
