#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace tavrel {

// Dialog layouts are given in dialog units: a quarter of the font's average
// character width across, an eighth of its height down. One converter for
// every window, so they all scale with the font alike.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    explicit DialogUnits(const QWidget* widget);

    int x(int dluX) const;
    int y(int dluY) const;
    QRect rect(int x, int y, int w, int h) const;
    QSize size(int w, int h) const;
    // Sets the widget's geometry from dialog units.
    void place(QWidget* widget, int x, int y, int w, int h) const;

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

    // The font dialogs are laid out in: the platform's dialog font at 8 points.
    static QFont dialogFont();

private:
    int m_baseX;
    int m_baseY;
};

} // namespace tavrel
