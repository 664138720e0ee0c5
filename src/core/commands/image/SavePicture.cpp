/*
 * Saves the picture to a file, as a bitmap or as image data, and tells the operator how it went.
 * Each command lets a writer do the work, then turns its SaveResult into one message and an
 * Outcome.
 */
#include "commands/image/SavePicture.h"

#include "image/Bmp.h"
#include "image/ImageDataFile.h"

namespace tavrel {

namespace {

Outcome report(const SaveResult& r, const std::string& failure, Operator& op)
{
    if (!r.ok()) {
        // Without a known cause the message stays a single line.
        op.message(r.cause.empty() ? failure : failure + "\n" + r.cause);
        return Outcome::Failed;
    }
    op.message("Save to file complete.");
    return Outcome::Done;
}

} // namespace

Outcome saveBmp(const SavePictureParams& params, Operator& op)
{
    // A depth other than 24 is written as 16 here, whereas saveImageData passes the depth on
    // unchanged.
    const SaveResult r = writeBmpFile(params.file, params.image, params.bitDepth == 24 ? 24 : 16);
    return report(r, "The bitmap could not be saved to " + params.file + ".", op);
}

Outcome saveImageData(const SavePictureParams& params, Operator& op)
{
    const SaveResult r = writeImageDataFile(params.file, params.image, params.bitDepth);
    // Handled apart from report because this message names the file only beside a cause.
    if (r.error == SaveError::Open) {
        op.message(r.cause.empty()
                       ? std::string("Failed to open output file.")
                       : "Failed to open output file.\n" + params.file + ": " + r.cause);
        return Outcome::Failed;
    }
    return report(r, "An error occurred while writing " + params.file + ".", op);
}

} // namespace tavrel
