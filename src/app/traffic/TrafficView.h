#pragma once

#include "traffic/TrafficLog.h"

#include <QAbstractScrollArea>
#include <cstdint>

namespace tavrel {

// The traffic log, one trace line a row: time, TX or RX in two colours, the
// hex bytes and their printable text. Only the rows in sight are drawn, so
// a log of millions of lines costs no more than a screenful. refresh() takes
// in what came since the last call; the view follows the newest line unless
// the operator scrolled back, and then keeps the lines in sight where they are.
class TrafficView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static const QColor kTxColour;
    static const QColor kRxColour;

    explicit TrafficView(const TrafficLog& log, QWidget* parent = nullptr);

    // Takes in new lines (and dropped ones); cheap when nothing changed.
    void refresh();
    // Whether the newest line is in sight (the view follows it).
    bool following() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowHeight() const;
    int rowsInSight() const;
    void updateRanges();

    const TrafficLog& m_log;
    std::uint64_t m_seenRecorded = 0;
    std::uint64_t m_seenDropped = 0;
    std::uint64_t m_seenBytes = 0; // bytes may join the last line
    bool m_follow = true;
};

} // namespace tavrel
