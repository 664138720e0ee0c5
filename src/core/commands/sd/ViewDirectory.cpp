/*
 * Asks the module for its card directory and collects the reply up to the closing 0. readDirectory
 * does the exchange without a viewer, so listCard can use it as well; viewDirectory adds the
 * recorded result and the display.
 */
#include "commands/sd/ViewDirectory.h"

#include "commands/Stop.h"
#include "commands/sd/CardListing.h"
#include "protocol/Text.h"

namespace tavrel {

namespace {

constexpr const char* kViewerTitle = "SD Card File Info:";

} // namespace

CommandResult viewDirectory(CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    std::string text;
    const CommandResult read = readDirectory(ctx, text);
    rec.result().answer = read.answer;
    // On a stop readDirectory returns before filling `text`, so there is nothing to record or
    // show. A failed listing does go on to the viewer with what arrived.
    if (read.outcome == Outcome::Stopped)
        return rec.finish(read.outcome);
    rec.result().values.listingText = text;
    rec.result().values.listing = parseListing(text);
    ctx.op.showText(kViewerTitle, text);
    return rec.finish(read.outcome);
}

CommandResult readDirectory(CommandContext& ctx, std::string& text)
{
    const Bytes buf = packetHead('S', 'D');
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus(fixedLog("Get SD File Directory: ", buf, iBytesWritten));
    ctx.clock.pause(100);

    Bytes listing;
    bool ended = false;
    while (listing.size() < kListingMax) {
        // Also true at 0 bytes, so a stop is noticed before the first read.
        if (listing.size() % kStopCheckBytes == 0 && ctx.op.stopRequested())
            return endStopped(ctx, stoppedText(listing.size()));
        std::uint8_t value = 0;
        if (ctx.port.read(&value, 1) != 1)
            break;
        if (value == 0) {
            ended = true;
            break;
        }
        listing.push_back(value);
    }
    text = bytesToText(listing.data(), listing.size());
    const bool cut = !ended && listing.size() >= kListingMax;
    if (cut)
        text += "\r\n(Listing cut after " + std::to_string(kListingMax) + " bytes.)";
    // No status byte follows: the listing ending with its 0 is the acknowledgement.
    CommandResult result(ended ? Outcome::Done : Outcome::Failed);
    // The 0 is added in both cases but counted only if it arrived. Three bytes and their 0 give 4
    // of 4 expected; three bytes without it give 3 of 4, a short answer.
    listing.push_back(0);
    const int got = static_cast<int>(listing.size()) - (ended ? 0 : 1);
    result.answer = readAnswer(listing.data(), got, ended ? got : got + 1, -1);
    return result;
}

} // namespace tavrel
