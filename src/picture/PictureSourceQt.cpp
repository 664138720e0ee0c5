#include "PictureSource.h"

#include "QtPicture.h"
#include "image/PictureLimits.h"

#include <QFile>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstring>

namespace tavrel::picture {

namespace {

// Qt refuses to decode into more memory than its allocation limit (in MiB).
// The largest accepted picture in the widest form a decoder hands back
// (16 bits a channel with alpha, 8 bytes a pixel) fits under this one.
constexpr int kAllocationLimitMiB = static_cast<int>(kMaxPicturePixels * 8 / (1024 * 1024)) + 1;

} // namespace

std::optional<Bytes> readFileStart(const std::string& path, std::size_t maxBytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(std::min<qint64>(file.size(), maxBytes)));
    char chunk[65536];
    while (bytes.size() < maxBytes) {
        const qint64 want = static_cast<qint64>(std::min(sizeof chunk, maxBytes - bytes.size()));
        const qint64 got = file.read(chunk, want);
        if (got < 0)
            return std::nullopt; // a folder, or a read error
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

PictureLoad decodeOtherFormat(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(false); // the picture as stored, not turned by its camera notes
    const QSize size = reader.size();
    const std::int64_t declared = static_cast<std::int64_t>(size.width()) * size.height();
    if (size.isValid() && declared > kMaxPicturePixels)
        return {std::nullopt, pictureTooLargeMessage(size.width(), size.height())};
    const qint64 fileBytes = reader.device() ? reader.device()->size() : 0;
    if (size.isValid() && declared > fileBytes * kMostPixelsPerFileByte)
        return {std::nullopt, kInvalidPictureMessage}; // headers that lie about the data
    reader.setAllocationLimit(kAllocationLimitMiB);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {std::nullopt, kInvalidPictureMessage};
    if (static_cast<std::int64_t>(image.width()) * image.height() > kMaxPicturePixels)
        return {std::nullopt, pictureTooLargeMessage(image.width(), image.height())};
    return {rgbFromQImage(image), {}};
}

bool decodesOtherFormats()
{
    return true;
}

} // namespace tavrel::picture

namespace tavrel {

RgbImage rgbFromQImage(const QImage& image)
{
    if (image.isNull())
        return {};
    // Straight (not premultiplied) alpha, so the colours stay as stored; one
    // row at a time, so no second full-size copy is made.
    const QImage argb =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                            : QImage::Format_RGB32);
    RgbImage out(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* row = out.row(y);
        for (int x = 0; x < argb.width(); ++x, row += 3) {
            row[0] = static_cast<std::uint8_t>(qRed(in[x]));
            row[1] = static_cast<std::uint8_t>(qGreen(in[x]));
            row[2] = static_cast<std::uint8_t>(qBlue(in[x]));
        }
    }
    return out;
}

} // namespace tavrel
