#pragma once

#include "commands/Command.h"
#include "image/RgbImage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavrel {

// The module's screen as a picture: Print Screen to a card name not yet on
// the card, then the listing read every pollMs until that file has the size
// of a 320 x 240 bitmap (the module takes about 35 s to write it), then Get
// File into `folder` (a PC folder the caller owns), then the bitmap decoded.
// The progress bar follows the file's growth; Stop ends the wait. The card
// file stays; the caller offers to erase it (eraseFile).
struct CaptureParams {
    std::string folder;
    int pollMs = 1000;
    std::int64_t limitMs = 120000; // the longest wait for the module to finish
};

struct Capture {
    Outcome outcome = Outcome::Failed;
    std::string cardName; // empty when nothing was printed
    std::optional<RgbImage> picture;
    Answer answer; // the last answer read: Print Screen's, then Get File's
};

Capture captureScreen(const CaptureParams& params, CommandContext& ctx);

// The bitmap sizes of a 320 x 240 screen: 24-bit, 16-bit, 16-bit with its
// three colour masks.
constexpr std::uint64_t kScreenBmp24 = 54 + 320ull * 240 * 3;
constexpr std::uint64_t kScreenBmp16 = 54 + 320ull * 240 * 2;
constexpr std::uint64_t kScreenBmp16Masks = kScreenBmp16 + 12;

} // namespace tavrel
