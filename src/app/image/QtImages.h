#pragma once

#include "PictureFile.h"
#include "image/RgbImage.h"

#include <QImage>
#include <QString>

#include <optional>

namespace tavrel {

// Between Qt's images and the console's plain RGB pictures. Alpha plays no
// part: colour channels are taken as stored, nothing is blended.
RgbImage toRgbImage(const QImage& image);
QImage toQImage(const RgbImage& image);

// A picture file (BMP, JPEG, PNG and whatever else Qt reads) through the
// decoder tavrel-cli uses too, or the message that says why there is none.
PictureLoad loadPicture(const QString& path);

// The dialog's placeholder: 320 x 240, 24 bits a pixel, among the resources.
RgbImage placeholderPicture();

} // namespace tavrel
