/*
 * Converts the framebuffer to a Qt image pixel by pixel, and saves that image under a temporary
 * name before renaming it.
 */
#include "window/ScreenImage.h"

#include <cstdio>

namespace tavrel::emulator {

QImage screenImage(const module::Framebuffer& screen)
{
    QImage image(screen.width(), screen.height(), QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Format_RGB32 expects the top byte to be 0xff.
        for (int x = 0; x < screen.width(); ++x)
            row[x] = 0xff000000u | screen.rgb888(x, y);
    }
    return image;
}

bool writeScreenPng(const module::Framebuffer& screen, const QString& path)
{
    const QString part = path + ".part";
    // The format is named because the ".part" suffix would not tell Qt which one to write.
    if (!screenImage(screen).save(part, "PNG"))
        return false;
    return std::rename(part.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0;
}

} // namespace tavrel::emulator
