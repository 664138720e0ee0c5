/*
 * Draws the last minute of analogue samples as one trace per chosen channel, with axes, a legend,
 * the latest values and, if chosen, a strip of eight pin levels. add() appends samples and drops
 * old ones; paintEvent() works everything out afresh from what is kept. The time axis hangs on
 * rightEdgeMs() and the value axis on valueRange(), so traces, grid and labels agree as long as
 * they use these two. Samples must be added in rising order of elapsedMs, because the newest is
 * taken to be the last.
 */
#include "sidewindows/MonitorPlot.h"

#include "auxio/CReadAdcDialog.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tavrel {

namespace {

constexpr int kLeftMargin = 44;  // the value axis's labels
constexpr int kRightMargin = 64; // the last values
constexpr int kPinRowHeight = 12;
constexpr int kPins = 8;
constexpr std::int64_t kTickMs = 10000;
// The samples the rate is measured over: the last fraction of a second at
// full speed, the whole minute at long intervals.
constexpr std::size_t kRateSamples = 256;

} // namespace

MonitorPlot::MonitorPlot(QWidget* parent) : QWidget(parent)
{
    // Qt then does not clear the background before painting, so paintEvent() must fill the whole
    // widget itself, as its first step does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Monitor plot"));
}

QSize MonitorPlot::sizeHint() const
{
    return {760, 380};
}

QSize MonitorPlot::minimumSizeHint() const
{
    return {400, 220};
}

// Samples taken under the old choice are dropped, as they need not hold the channels or pins now
// asked for.
void MonitorPlot::setChoice(const MonitorChoice& choice)
{
    m_choice = choice;
    m_samples.clear();
    update();
}

// Only stores the sample and does not ask for a repaint. At 75000 ms, with a span of 60000,
// samples from before 14000 are dropped. The new sample can't meet that condition itself, so the
// loop ends before the container is empty.
void MonitorPlot::add(const MonitorSample& sample)
{
    m_samples.push_back(sample);
    // A second more than the minute shown, so the left edge never starts bare.
    while (m_samples.front().elapsedMs < sample.elapsedMs - kSpanMs - 1000)
        m_samples.pop_front();
}

void MonitorPlot::setFixedRange(bool fixed)
{
    m_fixed = fixed;
    update();
}

// Gives no value if there are no samples, if the channel is not 0 to 3, or if the newest read of
// it failed; it does not look further back, as drawLastValues() does.
std::optional<int> MonitorPlot::lastValue(int channel) const
{
    if (m_samples.empty() || channel < 0 || channel >= 4)
        return std::nullopt;
    return m_samples.back().adc[static_cast<std::size_t>(channel)];
}

double MonitorPlot::sampleRate() const
{
    // k samples enclose k - 1 intervals: 256 samples spread over 510 ms give 255 * 1000 / 510 =
    // 500 per second. Fewer than two samples, or all at the same millisecond, give 0.
    const std::size_t k = std::min(m_samples.size(), kRateSamples);
    if (k < 2)
        return 0.0;
    const std::int64_t span =
        m_samples.back().elapsedMs - m_samples[m_samples.size() - k].elapsedMs;
    return span > 0 ? static_cast<double>(k - 1) * 1000.0 / static_cast<double>(span) : 0.0;
}

// Until the first span is full the axis stands still, from 0 to kSpanMs, and the traces grow to
// the right; after that it scrolls with the newest sample.
std::int64_t MonitorPlot::rightEdgeMs() const
{
    return m_samples.empty() ? kSpanMs : std::max(kSpanMs, m_samples.back().elapsedMs);
}

double MonitorPlot::xOf(std::int64_t elapsedMs, const QRectF& area) const
{
    const std::int64_t left = rightEdgeMs() - kSpanMs;
    return area.left() +
           static_cast<double>(elapsedMs - left) * area.width() / static_cast<double>(kSpanMs);
}

// Counts only samples in view, so the axis tightens again once a peak has scrolled out. Values
// from 100 to 300 get a pad of 20 and give 80 to 320; a flat 500 gets the least pad, 4, and gives
// 496 to 504.
std::pair<int, int> MonitorPlot::valueRange() const
{
    if (m_fixed)
        return {0, kFullScale};
    const std::int64_t left = rightEdgeMs() - kSpanMs;
    int lo = INT_MAX;
    int hi = INT_MIN;
    for (const MonitorSample& s : m_samples) {
        if (s.elapsedMs < left)
            continue;
        for (const int channel : m_choice.channels) {
            if (const auto& v = s.adc[static_cast<std::size_t>(channel)]) {
                lo = std::min(lo, *v);
                hi = std::max(hi, *v);
            }
        }
    }
    // Still the starting values, so no chosen channel has a good read in view.
    if (lo > hi)
        return {0, kFullScale};
    const int pad = std::max(4, (hi - lo) / 10);
    // The pad stops at 0 and at full scale, but the outer min and max keep a value that itself
    // lies beyond them within the range.
    return {std::min(lo, std::max(0, lo - pad)), std::max(hi, std::min(kFullScale, hi + pad))};
}

// Reduces the samples to at most two points per pixel column, the lowest and the highest value
// there, so a short spike stays visible however many samples share a column. A failed read ends
// the current run, which leaves a gap instead of a line across it.
std::vector<QPolygonF> MonitorPlot::traceOf(int channel, const QRectF& area) const
{
    std::vector<QPolygonF> runs;
    if (channel < 0 || channel >= 4)
        return runs;
    const auto [lo, hi] = valueRange();
    const double scale = area.height() / std::max(1, hi - lo);
    const auto yOf = [&](int v) { return area.bottom() - (v - lo) * scale; };
    const std::int64_t left = rightEdgeMs() - kSpanMs;
    QPolygonF run;
    int column = INT_MIN;
    int low = 0;
    int high = 0;
    // INT_MIN marks that no column is open. Reads of 10, 14 and 12 in one column become a stroke
    // from 10 to 14; equal reads become a single point.
    const auto closeColumn = [&] {
        if (column == INT_MIN)
            return;
        const double x = area.left() + column;
        run << QPointF(x, yOf(low));
        if (high != low)
            run << QPointF(x, yOf(high));
        column = INT_MIN;
    };
    const auto closeRun = [&] {
        closeColumn();
        if (!run.isEmpty())
            runs.push_back(std::move(run));
        // A moved-from polygon has no promised content, so the next run starts from a new one.
        run = QPolygonF();
    };
    for (const MonitorSample& s : m_samples) {
        if (s.elapsedMs < left)
            continue;
        const auto& v = s.adc[static_cast<std::size_t>(channel)];
        if (!v) {
            closeRun();
            continue;
        }
        const int c = static_cast<int>(static_cast<double>(s.elapsedMs - left) * area.width() /
                                       static_cast<double>(kSpanMs));
        if (c != column) {
            closeColumn();
            column = c;
            low = high = *v;
        } else {
            low = std::min(low, *v);
            high = std::max(high, *v);
        }
    }
    closeRun();
    return runs;
}

QColor MonitorPlot::channelColour(int channel)
{
    static const QColor colours[] = {QColor(0xd0, 0x70, 0x00), QColor(0xd6, 0x27, 0x28),
                                     QColor(0x2c, 0x90, 0x2c), QColor(0x1f, 0x67, 0xb4)};
    return channel >= 0 && channel < 4 ? colours[channel] : QColor(Qt::black);
}

int MonitorPlot::stripHeight() const
{
    return m_choice.pins ? kPins * kPinRowHeight + 8 : 0;
}

// Leaves one text line above for the legend and one below for the seconds, plus the pin strip.
// With a height of 380, a line of 16 and pins on, the area is 380 - 32 - 12 - 104 = 232 high. The
// lower limit of 10 keeps the sizes positive in a very small widget.
QRectF MonitorPlot::traceArea() const
{
    const int line = fontMetrics().height();
    return QRectF(kLeftMargin, line + 6, std::max(10, width() - kLeftMargin - kRightMargin),
                  std::max(10, height() - 2 * line - 12 - stripHeight()));
}

void MonitorPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF area = traceArea();
    const auto range = valueRange();
    drawAxes(p, area, range);
    drawLegend(p, area);
    p.save();
    p.setClipRect(area.adjusted(-1, -1, 1, 1));
    for (const int channel : m_choice.channels) {
        p.setPen(QPen(channelColour(channel), 1.5));
        for (const QPolygonF& run : traceOf(channel, area)) {
            // A polyline of one point draws nothing, so a lone good read between two failed ones
            // is drawn as a point.
            if (run.size() == 1)
                p.drawPoint(run.front());
            else
                p.drawPolyline(run);
        }
    }
    // The clip has to go before the last values and the pin strip are drawn, since both lie
    // outside the trace area.
    p.restore();
    drawLastValues(p, area, range);
    if (m_choice.pins) {
        const int line = fontMetrics().height();
        drawPinStrip(
            p, QRectF(area.left(), area.bottom() + line + 10, area.width(), kPins * kPinRowHeight));
    }
}

void MonitorPlot::drawAxes(QPainter& p, const QRectF& area, std::pair<int, int> range) const
{
    const QFontMetrics fm = fontMetrics();
    p.setPen(QColor(0xdd, 0xdd, 0xdd));
    const std::int64_t right = rightEdgeMs();
    // Rounds the left edge up to a whole tick: with the right edge at 75000 and a span of 60000
    // the left is 15000, and the first line stands at 20000. The lines therefore move with the
    // traces when the plot scrolls.
    const std::int64_t firstTick = (right - kSpanMs + kTickMs - 1) / kTickMs * kTickMs;
    for (std::int64_t t = firstTick; t <= right; t += kTickMs) {
        const double x = xOf(t, area);
        p.setPen(QColor(0xdd, 0xdd, 0xdd));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.setPen(Qt::black);
        const QString label = QStringLiteral("%1 s").arg(t / 1000);
        p.drawText(QPointF(x - fm.horizontalAdvance(label) / 2.0, area.bottom() + fm.ascent() + 3),
                   label);
    }
    const auto [lo, hi] = range;
    for (int step = 0; step <= 4; ++step) {
        // The label is cut to a whole number while the line stands at the exact quarter: a range
        // of 0 to 10 is labelled 0, 2, 5, 7, 10.
        const int value = lo + (hi - lo) * step / 4;
        const double y = area.bottom() - area.height() * step / 4.0;
        p.setPen(QColor(0xdd, 0xdd, 0xdd));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(Qt::black);
        const QString label = QString::number(value);
        p.drawText(QPointF(area.left() - 4 - fm.horizontalAdvance(label), y + fm.ascent() / 2.0),
                   label);
    }
    p.setPen(Qt::black);
    p.drawRect(area);
}

void MonitorPlot::drawLegend(QPainter& p, const QRectF& area) const
{
    const QFontMetrics fm = fontMetrics();
    double x = area.left();
    for (const int channel : m_choice.channels) {
        const QString name = CReadAdcDialog::channelName(channel);
        p.fillRect(QRectF(x, 4 + fm.ascent() / 2.0 - 2, 14, 4), channelColour(channel));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 18, 3 + fm.ascent()), name);
        x += 18 + fm.horizontalAdvance(name) + 16;
    }
}

void MonitorPlot::drawLastValues(QPainter& p, const QRectF& area, std::pair<int, int> range) const
{
    const QFontMetrics fm = fontMetrics();
    const auto [lo, hi] = range;
    struct Label {
        double y;
        int channel;
        QString text;
    };
    std::vector<Label> labels;
    for (const int channel : m_choice.channels) {
        // The last good read: a failed one leaves the trace's end where it was.
        for (auto s = m_samples.rbegin(); s != m_samples.rend(); ++s) {
            if (const auto& v = s->adc[static_cast<std::size_t>(channel)]) {
                const double y = area.bottom() - (*v - lo) * area.height() / std::max(1, hi - lo);
                // add() keeps a second more than is shown, so the read found may lie left of the
                // view and outside the range; the clamp keeps its label beside the plot.
                labels.push_back(
                    {std::clamp(y, area.top(), area.bottom()), channel, QString::number(*v)});
                break;
            }
        }
    }
    // Near values are set apart so that each stays readable.
    std::sort(labels.begin(), labels.end(),
              [](const Label& a, const Label& b) { return a.y < b.y; });
    // Works from the top down on the sorted labels and only pushes them lower: with a text height
    // of 15, labels at 100, 102 and 103 end at 100, 115 and 130.
    for (std::size_t i = 1; i < labels.size(); ++i)
        labels[i].y = std::max(labels[i].y, labels[i - 1].y + fm.height());
    for (const Label& label : labels) {
        p.setPen(channelColour(label.channel));
        p.drawText(QPointF(area.right() + 6, label.y + fm.ascent() / 2.0), label.text);
    }
}

void MonitorPlot::drawPinStrip(QPainter& p, const QRectF& strip) const
{
    // One column more than the width, because the newest sample falls exactly on the right edge: a
    // strip 600 wide needs columns 0 to 600.
    const int columns = static_cast<int>(strip.width()) + 1;
    const std::int64_t left = rightEdgeMs() - kSpanMs;
    // For each pin and column: bit 0 a low level seen there, bit 1 a high one.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(kPins * columns), 0);
    for (const MonitorSample& s : m_samples) {
        if (s.elapsedMs < left || !s.pins)
            continue;
        const int c = std::clamp(static_cast<int>(static_cast<double>(s.elapsedMs - left) *
                                                  strip.width() / static_cast<double>(kSpanMs)),
                                 0, columns - 1);
        // Bit 0 of the sample is the top row, P16. A value of 5 marks P16 and P18 high and the
        // other six low; a pin that changes within one column ends up with both bits, 3.
        for (int pin = 0; pin < kPins; ++pin)
            seen[static_cast<std::size_t>(pin * columns + c)] |= ((*s.pins >> pin) & 1) ? 2 : 1;
    }
    const QFontMetrics fm = fontMetrics();
    const QColor high(0x30, 0x30, 0x30);
    for (int pin = 0; pin < kPins; ++pin) {
        const double top = strip.top() + pin * kPinRowHeight;
        p.setPen(Qt::black);
        p.drawText(QPointF(strip.left() - 4 - fm.horizontalAdvance(QStringLiteral("P00")),
                           top + kPinRowHeight / 2.0 + fm.ascent() / 2.0 - 1),
                   QStringLiteral("P%1").arg(16 + pin));
        // Columns of one level are drawn as one run.
        int c = 0;
        // Level 0 means that no sample fell in the column, and it is left blank. Low is a thin
        // line at the foot of the row, high a dark bar, and both together a grey one.
        while (c < columns) {
            const std::uint8_t level = seen[static_cast<std::size_t>(pin * columns + c)];
            int end = c + 1;
            while (end < columns && seen[static_cast<std::size_t>(pin * columns + end)] == level)
                ++end;
            const QRectF run(strip.left() + c, top + 2, end - c, kPinRowHeight - 4);
            if (level == 1)
                p.fillRect(QRectF(run.left(), run.bottom() - 1, run.width(), 1), high);
            else if (level != 0) // high, or both within the column
                p.fillRect(run, level == 2 ? high : QColor(0x90, 0x90, 0x90));
            c = end;
        }
    }
}

} // namespace tavrel
