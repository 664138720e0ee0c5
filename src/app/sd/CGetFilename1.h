#pragma once

#include "dialogs/BoundDialog.h"

class QLabel;
class QLineEdit;

namespace tavrel {

// "Get Filename": a card file name (at most 12 characters) under a prompt
// line the caller sets.
class CGetFilename1 : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdPrompt = 1043, kIdFilename = 1018;
    static constexpr int kMaxNameChars = 12;

    explicit CGetFilename1(QWidget* parent = nullptr);

    QString m_strPrompt;
    QString m_strFilename;
    QLineEdit* m_editFilename;

    QLabel* promptLabel() const { return m_prompt; }

protected:
    // The prompt and the filename field, which the card dialogs share.
    CGetFilename1(QWidget* parent, const QString& caption, int height);

private:
    QLabel* m_prompt;
};

} // namespace tavrel
