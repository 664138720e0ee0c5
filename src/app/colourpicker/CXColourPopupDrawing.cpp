// The popup's picture and the names its cells show as tooltips.
#include "colourpicker/CXColourPopup.h"

#include "colourpicker/ColourPalette.h"
#include "colourpicker/Edges.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tavrel {

namespace {

constexpr int kColumns = palette::kColumns;
constexpr int kSeparator = palette::kSeparatorRow;
constexpr int kCustomRow = palette::kCustomButtonRow;

const QString kCustomTip = QStringLiteral("Selects a custom color");

QColor toQColor(ColorRef c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

} // namespace

// The cells are painted areas, not child widgets with tips of their own, so the popup answers
// tooltip requests itself. It returns true even when there is no tip, which keeps the base class
// from handling the request again.
bool CXColourPopup::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    QRect rect;
    const QString text = tipAt(help->pos(), &rect);
    if (text.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        // The rectangle is that of the cell, so Qt takes the tip down once the mouse leaves it and
        // the next cell can show its own name.
        QToolTip::showText(help->globalPos(), text, this, rect);
    }
    return true;
}

// One tip over the custom button and one over every colour cell; the
// separator has none.
QString CXColourPopup::tipAt(QPoint pos, QRect* pRect) const
{
    if (m_bCustomButton && m_rectCustomButton.contains(pos)) {
        *pRect = m_rectCustomButton;
        return kCustomTip;
    }
    for (int r = 0; r < m_nNumRows; ++r) {
        // While the custom button is there, its row has no cells and the table holds mere fillers
        // for it.
        if (r == kSeparator || (r == kCustomRow && m_bCustomButton))
            continue;
        for (int c = 0; c < m_nNumCols; ++c) {
            if (cellRect(r, c).contains(pos)) {
                *pRect = cellRect(r, c);
                // Row 11, column 2 gives 11 * 8 + 2 = 90, the entry named "Custom color 3".
                return palette::entryName(r * kColumns + c);
            }
        }
    }
    return {};
}

void CXColourPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int r = 0; r < m_nNumRows; ++r) {
        if (r == kCustomRow && m_bCustomButton) {
            drawCustomButton(p);
            continue;
        }
        if (r == kSeparator) {
            drawSeparator(p);
            continue;
        }
        for (int c = 0; c < m_nNumCols; ++c)
            drawCell(p, r, c);
    }
    // Drawn last, so that no cell background can cover the popup's border.
    edges::drawEdge(p, rect(), edges::Edge::Raised, palette());
}

void CXColourPopup::drawCustomButton(QPainter& p) const
{
    const QPalette& pal = palette();
    p.fillRect(m_rectCustomButton, pal.color(QPalette::Button));
    if (m_nCurrentRow == kCustomRow)
        edges::drawEdge(p, m_rectCustomButton, edges::Edge::Raised, pal);
    p.setFont(m_fontLabel);
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(m_rectCustomButton, Qt::AlignCenter | Qt::TextSingleLine, m_strCustomLabel);
}

void CXColourPopup::drawSeparator(QPainter& p) const
{
    const QRect band(m_nEdge, kSeparator * m_nCellSize + m_nEdge, m_nNumCols * m_nCellSize,
                     m_nCellSize);
    p.fillRect(band, palette().color(QPalette::Button));
    // With a cell size of 18 the groove starts 18 / 2 - 2 = 7 pixels down and ends at 18 - 7 = 11.
    // That leaves 4 pixels in the middle of the band, just enough for the two rings of the etched
    // edge.
    const int top = band.top() + m_nCellSize / 2 - 2;
    const int bottom = band.top() + m_nCellSize - (m_nCellSize / 2 - 2);
    edges::drawEdge(p, QRect(band.left(), top, band.width(), bottom - top), edges::Edge::Etched,
                    palette());
}

void CXColourPopup::drawCell(QPainter& p, int nRow, int nCol) const
{
    const QPalette& pal = palette();
    const QRect cell = cellRect(nRow, nCol);
    p.fillRect(cell, pal.color(QPalette::Button));
    // The hot cell is tested first, so a cell that is both hot and chosen looks raised, not
    // sunken.
    if (nRow == m_nCurrentRow && nCol == m_nCurrentCol)
        edges::drawEdge(p, cell, edges::Edge::Raised, pal);
    else if (nRow == m_nChosenRow && nCol == m_nChosenCol)
        edges::drawEdge(p, cell, edges::Edge::Sunken, pal);
    // One pixel more than the border, which keeps the swatch clear of the edge: a cell 18 pixels
    // wide has a swatch of 18 - 2 * 3 = 12.
    const int inset = m_nEdge + 1;
    const QRect swatch = cell.adjusted(inset, inset, -inset, -inset);
    p.fillRect(swatch, toQColor(palette::table()[nRow * kColumns + nCol].crColour));
    edges::frameRect(p, swatch, pal.color(QPalette::Dark));
}

void CXColourPopup::redrawCell(int nRow, int nCol)
{
    if (nRow == kCustomRow && m_bCustomButton)
        update(m_rectCustomButton);
    else if (nRow == kSeparator)
        update(m_rectSeparator);
    else
        update(cellRect(nRow, nCol));
}

} // namespace tavrel
