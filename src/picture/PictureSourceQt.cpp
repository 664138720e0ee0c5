#include "PictureSource.h"

#include "PictureFileRead.h"
#include "QtPicture.h"
#include "image/PictureLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstring>

namespace tavrel::picture {

namespace {

constexpr int kBudgetMiB = static_cast<int>(kPictureMemoryBudget / (1024 * 1024));

// The bits a pixel of the image the decoder will hand back; the widest (64)
// when it does not say.
int decodedBitsPerPixel(const QImageReader& reader)
{
    const QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid)
        return 64;
    return std::max(1, static_cast<int>(QImage::toPixelFormat(format).bitsPerPixel()));
}

bool isJpeg(const Bytes& file)
{
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

} // namespace

std::optional<Bytes> readPictureFile(const std::string& path, std::size_t maxBytes,
                                     std::string& cause)
{
    if (path.rfind(":/", 0) != 0)
        return readLocalPicture(path, maxBytes, cause);
    QFile resource(QString::fromStdString(path)); // built into the program
    if (!resource.open(QIODevice::ReadOnly) || resource.size() > static_cast<qint64>(maxBytes)) {
        cause = "no such picture in the program";
        return std::nullopt;
    }
    const QByteArray all = resource.readAll();
    return Bytes(all.begin(), all.end());
}

PictureLoad decodeOtherFormat(const Bytes& file)
{
    if (isJpeg(file) && !jpegComplete(file))
        return {std::nullopt, kInvalidPictureMessage}; // cut short
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                              static_cast<qsizetype>(file.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false); // the picture as stored, not turned by its camera notes
    const QSize size = reader.size();
    const std::int64_t declared = static_cast<std::int64_t>(size.width()) * size.height();
    if (size.isValid() && declared > kMaxPicturePixels)
        return {std::nullopt, pictureTooLargeMessage(size.width(), size.height())};
    const auto fileBytes = static_cast<std::int64_t>(file.size());
    if (size.isValid() && declared > fileBytes * kMostPixelsPerFileByte)
        return {std::nullopt, kInvalidPictureMessage}; // headers that lie about the data
    if (size.isValid()) {
        const std::int64_t need = pictureDecodingBytes(size.width(), size.height(),
                                                       decodedBitsPerPixel(reader), fileBytes);
        if (need > kPictureMemoryBudget)
            return {std::nullopt,
                    pictureNeedsTooMuchMemoryMessage(size.width(), size.height(), need)};
    }
    // Where the header gives no size, Qt's own limit holds the decoder to the budget.
    reader.setAllocationLimit(kBudgetMiB);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {std::nullopt, kInvalidPictureMessage};
    if (static_cast<std::int64_t>(image.width()) * image.height() > kMaxPicturePixels)
        return {std::nullopt, pictureTooLargeMessage(image.width(), image.height())};
    RgbImage rgb = rgbFromQImage(image);
    if (rgb.empty())
        return {std::nullopt, kPictureOutOfMemoryMessage}; // the 32-bit copy could not be made
    return {std::move(rgb), {}};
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
    if (argb.isNull())
        return {}; // no memory for the copy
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
