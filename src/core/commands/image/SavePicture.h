#pragma once

#include "image/RgbImage.h"
#include "protocol/Operator.h"

#include <string>

namespace tavrel {

struct SavePictureParams {
    std::string file;  // the file to write, as the front end names it
    RgbImage image;    // the fitted bitmap, as the preview shows it
    int bitDepth = 16; // 16 or 24
};

// Save BMP: writes the bitmap (24 bits, or 16 in 5-5-5 for any other depth)
// and says "Save to file complete.", or "The bitmap could not be saved to
// FILE." with the cause on the next line. No module is involved.
Outcome saveBmp(const SavePictureParams& params, Operator& op);

// Save Data: writes the image data file and says "Save to file complete.";
// "Failed to open output file." when the file cannot be made, "An error
// occurred while writing FILE." with the cause when writing fails part way.
Outcome saveImageData(const SavePictureParams& params, Operator& op);

} // namespace tavrel
