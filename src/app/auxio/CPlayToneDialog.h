#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// "Play Tone": frequency, duration and attenuation as typed; the ranges beside
// the fields are hints, nothing is checked.
class CPlayToneDialog : public QDialog {
    Q_OBJECT
public:
    explicit CPlayToneDialog(QWidget* parent = nullptr);

    int exec() override;

    QString m_strFrequency = QStringLiteral("440");
    QString m_strDuration = QStringLiteral("500");
    QString m_strAttenuation = QStringLiteral("3");

private:
    void onOK();

    QLineEdit* m_editFrequency;
    QLineEdit* m_editDuration;
    QLineEdit* m_editAttenuation;
};
