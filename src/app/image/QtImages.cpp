#include "QtImages.h"

#include <QImageReader>

#include <cstring>

tavrel::RgbImage toRgbImage(const QImage& image)
{
    if (image.isNull())
        return {};
    // Straight (not premultiplied) alpha first, so the colours stay as stored.
    QImage straight =
        image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32) : image;
    const QImage rgb = straight.convertToFormat(QImage::Format_RGB888);
    tavrel::RgbImage out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(out.row(y), rgb.constScanLine(y), static_cast<std::size_t>(rgb.width()) * 3);
    return out;
}

QImage toQImage(const tavrel::RgbImage& image)
{
    if (image.empty())
        return {};
    QImage out(image.width(), image.height(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.scanLine(y), image.row(y), static_cast<std::size_t>(image.width()) * 3);
    return out;
}

std::optional<tavrel::RgbImage> loadPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false); // the picture as stored, not turned by its camera notes
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    return toRgbImage(image);
}

static void initPlaceholderResource()
{
    Q_INIT_RESOURCE(picture_placeholder); // the resource lives in a static library
}

tavrel::RgbImage placeholderPicture()
{
    initPlaceholderResource();
    static const tavrel::RgbImage picture = [] {
        const std::optional<tavrel::RgbImage> p =
            loadPicture(QStringLiteral(":/image/placeholder.bmp"));
        return p ? *p : tavrel::RgbImage(320, 240);
    }();
    return picture;
}
