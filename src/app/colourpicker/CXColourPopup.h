#pragma once

#include "protocol/Colour.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace tavrel {

// The palette a colour button opens below itself: 13 rows of 8 cells (named
// colours, system colours, a separator, the "Custom..." button and sixteen
// custom colours). While open it holds the mouse and the keyboard; a button
// release inside it or Enter accepts, a release outside or Esc cancels. It
// then reports to its opener, closes and deletes itself.
class CXColourPopup : public QWidget {
    Q_OBJECT
public:
    // Shows itself at once at pos (screen coordinates). pCustomColors, when
    // given, points to the opener's sixteen custom colours, read now and written
    // back on closing. A chosen row or column of -1 means: find the start
    // colour in the palette. An empty label keeps "Custom...".
    CXColourPopup(QWidget* pParent, QPoint pos, ColorRef crColor, ColorRef* pCustomColors,
                  int nSelectedRow = -1, int nSelectedCol = -1,
                  const QString& strCustomLabel = QString());

    int currentRow() const { return m_nCurrentRow; }
    int currentCol() const { return m_nCurrentCol; }
    int chosenRow() const { return m_nChosenRow; }
    int chosenCol() const { return m_nChosenCol; }
    ColorRef currentColor() const { return m_crColor; }
    QRect customButtonRect() const { return m_rectCustomButton; }
    QRect separatorRect() const { return m_rectSeparator; }
    QRect popupRect() const { return m_rectPopup; }
    QRect cellRect(int nRow, int nCol) const;

signals:
    // The hot cell changed: its colour, or the start colour for the custom button.
    void colorChange(tavrel::ColorRef crColor);
    // Sent once as the popup closes, with the resulting colour and chosen cell.
    void colorAccept(tavrel::ColorRef crColor, int nRow, int nCol);
    void colorCancel(tavrel::ColorRef crColor, int nRow, int nCol);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* pWatched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Init();
    void findChosenCell();
    void SetWindowSize();
    void takeCapture();
    void releaseCapture();
    void ChangeSelection(int nRow, int nCol);
    void EndSelection(bool bAccept);
    // The platform's colour chooser; true when its OK set m_crColor.
    bool chooseCustomColour();
    void redrawCell(int nRow, int nCol);
    void drawCell(QPainter& p, int nRow, int nCol) const;
    void drawCustomButton(QPainter& p) const;
    void drawSeparator(QPainter& p) const;
    QString tipAt(QPoint pos, QRect* pRect) const;
    bool isInGrid(int nRow, int nCol) const;

    ColorRef* m_pCustomColors = nullptr;
    int m_nNumColors = 104;
    int m_nNumCols = 0;
    int m_nNumRows = 0;
    int m_nCellSize = 18;
    int m_nEdge = 2;
    int m_nCurrentRow = -1;
    int m_nCurrentCol = -1;
    int m_nChosenRow = -1;
    int m_nChosenCol = -1;
    bool m_bCustomButton = true;
    QString m_strCustomLabel;
    QRect m_rectCustomButton;
    QRect m_rectPopup;
    QRect m_rectSeparator;
    QFont m_fontLabel;
    ColorRef m_crStartColor = kWhite;
    ColorRef m_crColor = kWhite;
    bool m_bTracking = false; // the capture is held
    bool m_bClosed = false;
};

} // namespace tavrel
