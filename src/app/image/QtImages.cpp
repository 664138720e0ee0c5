#include "QtImages.h"

#include "PictureFile.h"
#include "QtPicture.h"

#include <cstring>

// Q_INIT_RESOURCE names a function of the global namespace: it cannot be used
// inside one of ours.
static void initPlaceholderResource()
{
    Q_INIT_RESOURCE(picture_placeholder); // the resource lives in a static library
}

namespace tavrel {

RgbImage toRgbImage(const QImage& image)
{
    return rgbFromQImage(image);
}

QImage toQImage(const RgbImage& image)
{
    if (image.empty())
        return {};
    QImage out(image.width(), image.height(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.scanLine(y), image.row(y), static_cast<std::size_t>(image.width()) * 3);
    return out;
}

PictureLoad loadPicture(const QString& path)
{
    return loadPictureFile(path.toStdString());
}

RgbImage placeholderPicture()
{
    initPlaceholderResource();
    static const RgbImage picture = [] {
        PictureLoad p = loadPicture(QStringLiteral(":/image/placeholder.bmp"));
        return p.image ? std::move(*p.image) : RgbImage(320, 240);
    }();
    return picture;
}

} // namespace tavrel
