#pragma once

#include "image/RgbImage.h"

#include <QImage>
#include <QString>

#include <optional>

// Between Qt's images and the console's plain RGB pictures. Alpha plays no
// part: colour channels are taken as stored, nothing is blended.
tavrel::RgbImage toRgbImage(const QImage& image);
QImage toQImage(const tavrel::RgbImage& image);

// A picture file (BMP, JPEG, PNG and whatever else Qt reads), or nullopt.
std::optional<tavrel::RgbImage> loadPicture(const QString& path);

// The dialog's placeholder: 320 x 240, 24 bits a pixel, among the resources.
tavrel::RgbImage placeholderPicture();
