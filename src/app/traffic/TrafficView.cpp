/*
 * Draws the rows of a traffic log that are in sight and keeps the scroll bars in step with its
 * size. refresh() compares the log's counters with those last seen, shifts the position for
 * dropped lines and lets updateRanges() set the ranges before a repaint. m_follow, updated
 * whenever the scroll value changes, decides whether the view stays at the end.
 */
#include "traffic/TrafficView.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <climits>

namespace tavrel {

const QColor TrafficView::kTxColour(0, 0, 160);
const QColor TrafficView::kRxColour(160, 0, 0);

TrafficView::TrafficView(const TrafficLog& log, QWidget* parent)
    : QAbstractScrollArea(parent), m_log(log)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_follow = value >= verticalScrollBar()->maximum(); });
}

int TrafficView::rowHeight() const
{
    return fontMetrics().height();
}

// At least 1, so a viewport lower than one row still gives a usable page step.
int TrafficView::rowsInSight() const
{
    return qMax(1, viewport()->height() / rowHeight());
}

bool TrafficView::following() const
{
    return m_follow;
}

void TrafficView::updateRanges()
{
    // Changing the range or the value can fire valueChanged, whose handler rewrites m_follow; the
    // saved value is put back at the end.
    const bool follow = m_follow;
    const int rows = static_cast<int>(qMin<std::size_t>(m_log.size(), INT_MAX));
    verticalScrollBar()->setPageStep(rowsInSight());
    // The value is the index of the top row: 1000 lines with 20 in sight give a range of 0 to 980.
    verticalScrollBar()->setRange(0, qMax(0, rows - rowsInSight()));
    const QString widest = QString(80, QLatin1Char('0'));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(
        0, qMax(0, fontMetrics().horizontalAdvance(widest) - viewport()->width()));
    if (follow)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_follow = follow;
}

void TrafficView::refresh()
{
    const std::uint64_t recorded = m_log.recorded();
    const std::uint64_t dropped = m_log.droppedLines();
    const std::uint64_t bytes = m_log.recordedBytes();
    // An empty log does not return early, so its ranges and picture are always brought up to date.
    if (recorded == m_seenRecorded && dropped == m_seenDropped && bytes == m_seenBytes &&
        recorded != 0)
        return;
    m_seenBytes = bytes;
    // The count of recorded lines falls only when the log was cleared; the view then follows the
    // end again.
    const bool cleared = recorded < m_seenRecorded;
    // Lines that went from the top move the ones in sight up: keep them in place.
    const std::uint64_t gone = cleared ? 0 : dropped - m_seenDropped;
    m_seenRecorded = recorded;
    m_seenDropped = dropped;
    if (cleared)
        m_follow = true;
    const bool follow = m_follow;
    if (!follow) {
        const int at = verticalScrollBar()->value();
        // At row 500 with 30 lines dropped the top row becomes 470; at row 10 it stops at 0.
        verticalScrollBar()->setValue(at - static_cast<int>(qMin<std::uint64_t>(gone, at)));
    }
    updateRanges();
    viewport()->update();
}

void TrafficView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

void TrafficView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int h = rowHeight();
    const int ascent = fontMetrics().ascent();
    const int x = -horizontalScrollBar()->value() + 4;
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    // One row more than fits whole, so a row cut off at the bottom edge is drawn too.
    const std::size_t end = qMin(m_log.size(), first + static_cast<std::size_t>(rowsInSight() + 1));
    for (std::size_t i = first; i < end; ++i) {
        const TrafficLog::Line& line = m_log.line(i);
        std::string text =
            formatTraceLine(line.atUs, line.direction, line.bytes.data(), line.count);
        text.pop_back(); // the line end
        painter.setPen(line.direction == Direction::Tx ? kTxColour : kRxColour);
        // drawText() takes the baseline, hence the ascent: row 3 at height 16 and ascent 12 is
        // drawn at y = 60.
        painter.drawText(x, static_cast<int>(i - first) * h + ascent,
                         QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    }
}

} // namespace tavrel
