#pragma once

#include "image/RgbImage.h"

#include <QImage>

namespace tavrel {

// A Qt image as the console's plain RGB picture. Alpha plays no part: colour
// channels are taken as stored, nothing is blended.
RgbImage rgbFromQImage(const QImage& image);

} // namespace tavrel
