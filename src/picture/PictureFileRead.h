#pragma once

#include "image/RgbImage.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tavrel::picture {

// A PC file read whole through core's opener: only a regular file, never
// waited for, at most maxBytes (a larger one is refused before it is read).
std::optional<Bytes> readLocalPicture(const std::string& path, std::size_t maxBytes,
                                      std::string& cause);

// Whether a JPEG file's data ends where it should: after its last scan comes
// the end-of-image marker. A file cut short decodes to a grey remainder
// without a word from the decoder, so it is refused here.
bool jpegComplete(const Bytes& file);

} // namespace tavrel::picture
