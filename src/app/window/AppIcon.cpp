/*
 * Paints the icon in code on a 16 by 16 grid scaled to the asked size, and builds the window icon
 * from three such pictures.
 */
#include "window/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace tavrel::appicon {

QImage image(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One grid unit in pixels: at size 48 it is 3, so the board is 45 by 39 pixels with its corner
    // at (1.5, 4.5).
    const qreal u = size / 16.0;
    p.setBrush(QColor(0, 96, 48));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5 * u, 1.5 * u, 15 * u, 13 * u), u, u);
    p.setBrush(QColor(32, 64, 160));
    p.drawRect(QRectF(2 * u, 3 * u, 12 * u, 9 * u));
    p.setBrush(QColor(255, 220, 0));
    p.drawRect(QRectF(3 * u, 4 * u, 4 * u, 3 * u));
    return img;
}

QIcon icon()
{
    QIcon result;
    for (const int size : {16, 32, 48})
        result.addPixmap(QPixmap::fromImage(image(size)));
    return result;
}

} // namespace tavrel::appicon
