/*
 * Converts dialog units to pixels from two base sizes measured once, in the constructor; a later
 * font change needs a new converter.
 */
#include "dialogs/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace tavrel {

namespace {

// The product is widened first so it cannot overflow int. For example, 7 units at base 6 over 4 is
// 42 / 4 = 10.5, computed as 44 / 4 = 11; -7 gives -11.
int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    // Rounded to the nearest, halves away from zero.
    return static_cast<int>(product >= 0 ? (product + denominator / 2) / denominator
                                         : (product - denominator / 2) / denominator);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters' width over 26 is twice the average, and adding 1 before halving rounds it:
    // 338 / 26 = 13, then 14 / 2 = 7.
    m_baseX = (fm.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    m_baseY = fm.height();
    if (m_baseX <= 0)
        m_baseX = 6;
    if (m_baseY <= 0)
        m_baseY = 13;
}

DialogUnits::DialogUnits(const QWidget* widget) : DialogUnits(widget->font()) {}

int DialogUnits::x(int dluX) const
{
    return mulDiv(dluX, m_baseX, 4);
}
int DialogUnits::y(int dluY) const
{
    return mulDiv(dluY, m_baseY, 8);
}

// Position and size are rounded separately, so edges can differ by a pixel: at base 6, x(1) + x(1)
// is 4 but x(2) is 3.
QRect DialogUnits::rect(int x0, int y0, int w, int h) const
{
    return QRect(x(x0), y(y0), x(w), y(h));
}

QSize DialogUnits::size(int w, int h) const
{
    return QSize(x(w), y(h));
}

void DialogUnits::place(QWidget* widget, int x0, int y0, int w, int h) const
{
    widget->setGeometry(rect(x0, y0, w, h));
}

QFont DialogUnits::dialogFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

} // namespace tavrel
