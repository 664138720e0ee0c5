#pragma once

#include "dialogs/BoundDialog.h"

class QPlainTextEdit;

namespace tavrel {

// "Write to SD Data Entry": the text to write into the card's open file.
class CWriteSdDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdData = 1018;

    explicit CWriteSdDialog(QWidget* parent = nullptr);

    QString m_strData;

    QPlainTextEdit* dataEdit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};

} // namespace tavrel
