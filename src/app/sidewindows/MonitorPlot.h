#pragma once

#include "monitor/MonitorSampler.h"

#include <QColor>
#include <QPolygonF>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tavrel {

// The monitor's picture: the chosen ADC channels as traces over the last
// minute, one colour each, the last value beside each trace, the time since
// the start in seconds below, and a logic strip of the pins P16 to P23 under
// it. A failed read breaks its trace (or its pin's strip): it is never drawn
// as a value. Many samples to one pixel column are drawn as that column's
// lowest and highest value, so a redraw costs the samples once, whatever
// the rate.
class MonitorPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kSpanMs = 60000;
    static constexpr int kFullScale = 1023;

    explicit MonitorPlot(QWidget* parent = nullptr);

    // A new run: what is watched; the samples so far go.
    void setChoice(const MonitorChoice& choice);
    void add(const MonitorSample& sample);
    // Auto range (the values shown, with a margin) or fixed 0 to 1023.
    void setFixedRange(bool fixed);

    std::size_t sampleCount() const { return m_samples.size(); }
    std::optional<int> lastValue(int channel) const;
    // Samples a second over the last few hundred; 0 before there are two.
    double sampleRate() const;
    // The lowest and highest value the vertical axis shows.
    std::pair<int, int> valueRange() const;

    // One channel's trace as drawn in `area`: one polyline for each run of
    // good reads.
    std::vector<QPolygonF> traceOf(int channel, const QRectF& area) const;
    // The area the traces fill, inside the widget.
    QRectF traceArea() const;

    static QColor channelColour(int channel);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The time the right edge shows, in ms since the start.
    std::int64_t rightEdgeMs() const;
    double xOf(std::int64_t elapsedMs, const QRectF& area) const;
    void drawAxes(QPainter& p, const QRectF& area, std::pair<int, int> range) const;
    void drawLegend(QPainter& p, const QRectF& area) const;
    void drawLastValues(QPainter& p, const QRectF& area, std::pair<int, int> range) const;
    void drawPinStrip(QPainter& p, const QRectF& strip) const;
    int stripHeight() const;

    MonitorChoice m_choice;
    std::deque<MonitorSample> m_samples;
    bool m_fixed = false;
};

} // namespace tavrel
