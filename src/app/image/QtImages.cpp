#include "QtImages.h"

#include "PictureFile.h"
#include "QtPicture.h"

#include <cstring>

tavrel::RgbImage toRgbImage(const QImage& image)
{
    return tavrel::rgbFromQImage(image);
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

tavrel::PictureLoad loadPicture(const QString& path)
{
    return tavrel::loadPictureFile(path.toStdString());
}

static void initPlaceholderResource()
{
    Q_INIT_RESOURCE(picture_placeholder); // the resource lives in a static library
}

tavrel::RgbImage placeholderPicture()
{
    initPlaceholderResource();
    static const tavrel::RgbImage picture = [] {
        tavrel::PictureLoad p = loadPicture(QStringLiteral(":/image/placeholder.bmp"));
        return p.image ? std::move(*p.image) : tavrel::RgbImage(320, 240);
    }();
    return picture;
}
