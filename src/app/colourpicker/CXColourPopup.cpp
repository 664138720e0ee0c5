/*
 * Shows the colour grid in its own window and follows one current cell by mouse and keyboard until
 * a release, Enter or Escape ends it. The constructor loads the opener's custom colours into the
 * shared palette table, sizes and shows the window and grabs the input. Moves and arrow keys lead
 * to ChangeSelection, which emits colorChange; EndSelection drops the grabs, copies the custom
 * colours back, emits colorAccept or colorCancel and closes. A row or column of -1 means no cell.
 */
#include "colourpicker/CXColourPopup.h"

#include "colourpicker/ColourPalette.h"
#include "colourpicker/Edges.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace tavrel {

namespace {

constexpr int kColumns = palette::kColumns;
constexpr int kSeparator = palette::kSeparatorRow;
constexpr int kCustomRow = palette::kCustomButtonRow;

QColor toQColor(ColorRef c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

ColorRef fromQColor(const QColor& c)
{
    return makeColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                     static_cast<std::uint8_t>(c.blue()));
}

} // namespace

CXColourPopup::CXColourPopup(QWidget* pParent, QPoint pos, ColorRef crColor,
                             ColorRef* pCustomColors, int nSelectedRow, int nSelectedCol,
                             const QString& strCustomLabel)
    // A borderless window of its own, owned by the opener and kept out of the
    // window manager's hands, like a drop-down list.
    : QWidget(pParent, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
{
    // Has to come first, as it resets the chosen cell and colours that the arguments then set.
    Init();
    m_nChosenRow = nSelectedRow;
    m_nChosenCol = nSelectedCol;
    m_crStartColor = m_crColor = crColor;
    if (m_nChosenRow == -1 || m_nChosenCol == -1)
        findChosenCell();
    PaletteEntry* table = palette::table();
    if (pCustomColors) {
        m_pCustomColors = pCustomColors;
        for (int i = 0; i < palette::kCustomColours; ++i)
            table[palette::kFirstCustomEntry + i].crColour = pCustomColors[i];
    }

    // close() in EndSelection also schedules the deletion, so the popup must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // The popup is never the active window, yet its cells show their names.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Without tracking, Qt reports moves only while a mouse button is held, and the cells would
    // not follow the pointer.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    if (!strCustomLabel.isEmpty())
        m_strCustomLabel = strCustomLabel;
    // SetWindowSize builds its rectangle from pos(), so the move has to precede it; the 100 by 100
    // size is provisional.
    move(pos);
    resize(100, 100);
    SetWindowSize();
    show();
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    takeCapture();
}

void CXColourPopup::Init()
{
    m_nNumColors = palette::kEntries;
    m_nNumCols = 0;
    m_nNumRows = 0;
    m_nCellSize = 18;
    m_nEdge = edges::kEdge;
    m_nCurrentRow = m_nCurrentCol = -1;
    m_nChosenRow = m_nChosenCol = -1;
    m_bCustomButton = true;
    m_strCustomLabel = QStringLiteral("Custom...");
    m_crStartColor = m_crColor = kWhite;
    // Keeps 5 pixels for the colour itself: 2 * edge + 7, less both edges and 2, leaves 5.
    if (m_nCellSize - 2 * m_nEdge - 2 < 5)
        m_nCellSize = 2 * m_nEdge + 7;
    palette::refreshSystemColours();
}

// Runs before this popup's custom colours are loaded, so the custom rows still
// hold what the previous popup left there.
void CXColourPopup::findChosenCell()
{
    const PaletteEntry* table = palette::table();
    for (int i = 0; i < m_nNumColors; ++i) {
        // The first match wins when a colour occurs twice; with no match the chosen cell stays as
        // it was.
        if (table[i].crColour == m_crStartColor) {
            m_nChosenRow = i / kColumns;
            m_nChosenCol = i % kColumns;
            return;
        }
    }
}

void CXColourPopup::SetWindowSize()
{
    QSize labelSize;
    if (m_bCustomButton) {
        m_fontLabel = QApplication::font();
        labelSize = QFontMetrics(m_fontLabel).size(Qt::TextSingleLine, m_strCustomLabel);
        labelSize += QSize(2 * m_nEdge, 2 * m_nEdge);
    }
    m_nNumCols = kColumns;
    // Rounds up for a part-filled last row: 50 entries in 8 columns would need 7 rows.
    m_nNumRows = m_nNumColors / m_nNumCols + (m_nNumColors % m_nNumCols ? 1 : 0);
    // In screen coordinates, which the release test needs; the button, separator and cell
    // rectangles are relative to the popup.
    m_rectPopup = QRect(pos(), QSize(m_nNumCols * m_nCellSize + 2 * m_nEdge,
                                     m_nNumRows * m_nCellSize + 2 * m_nEdge));
    if (m_bCustomButton) {
        // A long label can make the popup wider than its columns; the space to the right of them
        // belongs to no cell.
        if (labelSize.width() > m_rectPopup.width())
            m_rectPopup.setWidth(labelSize.width());
        const int w = m_rectPopup.width() - 2 * m_nEdge;
        m_rectCustomButton =
            QRect(m_nEdge, kCustomRow * m_nCellSize + m_nEdge, w, labelSize.height());
        m_rectSeparator = QRect(m_nEdge, kSeparator * m_nCellSize + m_nEdge, w, m_nCellSize);
    }
    setGeometry(m_rectPopup);
}

QRect CXColourPopup::cellRect(int nRow, int nCol) const
{
    if (!isInGrid(nRow, nCol))
        return {};
    return QRect(nCol * m_nCellSize + m_nEdge, nRow * m_nCellSize + m_nEdge, m_nCellSize,
                 m_nCellSize);
}

bool CXColourPopup::isInGrid(int nRow, int nCol) const
{
    return nRow >= 0 && nRow < m_nNumRows && nCol >= 0 && nCol < m_nNumCols;
}

void CXColourPopup::takeCapture()
{
    // Tells eventFilter that the grabs are wanted. With them, a release outside the popup still
    // arrives here and can end it.
    m_bTracking = true;
    grabMouse();
    grabKeyboard();
}

void CXColourPopup::releaseCapture()
{
    // Cleared first, so a later expose does not take the grabs again.
    m_bTracking = false;
    releaseKeyboard();
    releaseMouse();
}

// A display server grants a grab only to a window it shows, so the grab taken
// at creation is taken again once the window is really on the screen.
bool CXColourPopup::eventFilter(QObject* pWatched, QEvent* e)
{
    // Expose events also come when a window is hidden, hence the isExposed() test.
    if (pWatched == windowHandle() && e->type() == QEvent::Expose && m_bTracking &&
        windowHandle()->isExposed())
        takeCapture();
    return QWidget::eventFilter(pWatched, e);
}

void CXColourPopup::mouseMoveEvent(QMouseEvent* e)
{
    int x = e->position().toPoint().x();
    int y = e->position().toPoint().y();
    if (x < 0 || y < 0) {
        ChangeSelection(-1, -1);
        return;
    }
    x -= m_nEdge;
    y -= m_nEdge;
    int nRow = 0;
    int nCol = 0;
    // The button and the separator span the full width, so the mouse selects them with column 0.
    if (m_bCustomButton && m_rectCustomButton.contains(x, y)) {
        nRow = kCustomRow;
    } else if (m_bCustomButton && m_rectSeparator.contains(x, y)) {
        nRow = kSeparator;
    } else {
        // Division truncates towards zero: with 18-pixel cells, -1 / 18 is 0, so a pointer on the
        // top or left edge counts as the first row or column.
        nRow = y / m_nCellSize;
        nCol = x / m_nCellSize;
        if (nRow < 0 || nRow >= m_nNumRows || nRow == kSeparator || nCol < 0 ||
            nCol >= m_nNumCols) {
            ChangeSelection(-1, -1);
            return;
        }
    }
    // Otherwise every small move within a cell would redraw it and emit colorChange again.
    if (nRow != m_nCurrentRow || nCol != m_nCurrentCol)
        ChangeSelection(nRow, nCol);
}

// The press that matters was the one on the opener; the popup acts on releases.
void CXColourPopup::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}

void CXColourPopup::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // A left release outside the popup cancels, just as Escape does.
    EndSelection(m_rectPopup.contains(e->globalPosition().toPoint()));
}

void CXColourPopup::keyPressEvent(QKeyEvent* e)
{
    int nRow = m_nCurrentRow;
    int nCol = m_nCurrentCol;
    // With no current cell the keys start from the chosen one. If there is none either, Right
    // begins at the first cell and Left at the last.
    if (nRow == -1 || nCol == -1) {
        nRow = m_nChosenRow;
        nCol = m_nChosenCol;
    }
    switch (e->key()) {
    case Qt::Key_Down:
        ++nRow;
        // Down steps over the separator before testing for the end, then wraps from the last row
        // to row 0.
        if (nRow == kSeparator)
            nRow = kCustomRow;
        if (nRow >= m_nNumRows)
            nRow = 0;
        ChangeSelection(nRow, nCol);
        break;
    case Qt::Key_Up:
        --nRow;
        // Up wraps first and skips the separator afterwards.
        if (nRow < 0)
            nRow = m_nNumRows - 1;
        if (nRow == kSeparator)
            nRow = kSeparator - 1;
        ChangeSelection(nRow, nCol);
        break;
    case Qt::Key_Right:
        if (nCol < 0)
            nRow = nCol = 0;
        else
            nCol = nCol < m_nNumCols - 1 ? nCol + 1 : 0;
        ChangeSelection(nRow, nCol);
        break;
    case Qt::Key_Left:
        if (nCol < 0) {
            nRow = m_nNumRows - 1;
            nCol = m_nNumCols - 1;
        } else {
            // Left and Right wrap within the row: in 8 columns, Left from column 0 leads to column
            // 7.
            nCol = nCol > 0 ? nCol - 1 : m_nNumCols - 1;
        }
        ChangeSelection(nRow, nCol);
        break;
    case Qt::Key_Escape:
        m_crColor = m_crStartColor;
        EndSelection(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndSelection(true);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void CXColourPopup::ChangeSelection(int nRow, int nCol)
{
    if (isInGrid(m_nCurrentRow, m_nCurrentCol)) {
        const int nOldRow = m_nCurrentRow;
        const int nOldCol = m_nCurrentCol;
        // Cleared before the redraw, so the old cell is no longer current when redrawCell runs.
        m_nCurrentRow = m_nCurrentCol = -1;
        redrawCell(nOldRow, nOldCol);
    }
    if (nRow == -1 || nCol == -1)
        return;
    m_nCurrentRow = nRow;
    m_nCurrentCol = nCol;
    // The separator does become the current row, so that EndSelection can recognise a release on
    // it, but it emits nothing.
    if (nRow == kSeparator)
        return;
    redrawCell(nRow, nCol);
    if (nRow == kCustomRow && m_bCustomButton) {
        // The custom button has no colour of its own: the opener hears the
        // colour it started with.
        emit colorChange(m_crStartColor);
        return;
    }
    // The reverse of the search in findChosenCell: row 2, column 3 of 8 columns is entry 19. The
    // mask keeps the three colour bytes.
    m_crColor = palette::table()[nRow * kColumns + nCol].crColour & 0xFFFFFF;
    emit colorChange(m_crColor);
}

void CXColourPopup::EndSelection(bool bAccept)
{
    // Lets the popup end only once, so no second accept or cancel goes out.
    if (m_bClosed)
        return;
    // The grabs must go before the chooser opens, or its mouse and keyboard input would come here.
    releaseCapture();
    // A release on the separator picks nothing: the grabs are taken back and the popup stays open.
    if (bAccept && m_nCurrentRow == kSeparator) {
        takeCapture();
        return;
    }
    if (bAccept && m_nCurrentRow == kCustomRow && m_bCustomButton) {
        // The palette makes way for the chooser, and the chooser's answer
        // ends it: OK makes the chosen colour the button's, Cancel keeps the
        // colour the button had.
        hide();
        bAccept = chooseCustomColour();
        // A colour from the chooser belongs to no cell, so the signals carry -1, -1.
        m_nCurrentRow = m_nCurrentCol = -1;
    }
    // Hovering has overwritten m_crColor, so a cancel must put the starting colour back.
    if (!bAccept)
        m_crColor = m_crStartColor;
    m_nChosenRow = m_nCurrentRow;
    m_nChosenCol = m_nCurrentCol;
    // The next popup may load another opener's colours into the shared table, so these are saved
    // now, on accept and cancel alike.
    if (m_pCustomColors) {
        const PaletteEntry* table = palette::table();
        for (int i = 0; i < palette::kCustomColours; ++i)
            m_pCustomColors[i] = table[palette::kFirstCustomEntry + i].crColour;
    }
    m_bClosed = true;
    if (bAccept)
        emit colorAccept(m_crColor, m_nChosenRow, m_nChosenCol);
    else
        emit colorCancel(m_crColor, m_nChosenRow, m_nChosenCol);
    close();
}

bool CXColourPopup::chooseCustomColour()
{
    PaletteEntry* table = palette::table();
    QColorDialog dlg(toQColor(m_crStartColor), parentWidget() ? parentWidget() : this);
    // The chooser must take and give back our sixteen custom colours, which
    // only the dialog drawn by Qt itself does.
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    // Qt keeps one set of custom colours for all its colour dialogs, so ours are loaded before
    // exec() and read back afterwards.
    for (int i = 0; i < palette::kCustomColours; ++i)
        QColorDialog::setCustomColor(
            i, toQColor(table[palette::kFirstCustomEntry + i].crColour & 0xFFFFFF));
    // On Cancel our table keeps its custom colours, even if some were edited in the chooser.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    m_crColor = fromQColor(dlg.selectedColor());
    for (int i = 0; i < palette::kCustomColours; ++i)
        table[palette::kFirstCustomEntry + i].crColour = fromQColor(QColorDialog::customColor(i));
    return true;
}

} // namespace tavrel
