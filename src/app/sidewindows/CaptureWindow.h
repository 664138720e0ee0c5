#pragma once

#include "image/RgbImage.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace tavrel {

class CommandHost;

// The "Screen Capture" window: the module's screen as captured, at 1x, 2x or
// 3x; Save as PNG or BMP, Copy to the clipboard, and Erase the card file the
// module wrote it to.
class CaptureWindow : public QDialog {
    Q_OBJECT
public:
    CaptureWindow(CommandHost& window, const RgbImage& picture, const QString& cardName);

    const QImage& picture() const { return m_picture; }
    QLabel* view() const { return m_view; }
    void setZoom(int factor); // 1 to 3
    // Writes the picture as PNG or BMP, by the name's ending; false when that failed.
    bool saveTo(const QString& path);

public slots:
    void save();
    void copy();
    void eraseCardFile();

private:
    CommandHost& m_window;
    QImage m_picture;
    RgbImage m_rgb;
    QString m_cardName;
    QLabel* m_view;
    QPushButton* m_erase = nullptr;
    bool m_erased = false;
};

// "Capture Screen...": asks as Print Screen does, captures through the main
// window's runner and opens a CaptureWindow with the picture.
void onCaptureScreen(CommandHost& window);

} // namespace tavrel
