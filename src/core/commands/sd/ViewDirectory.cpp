#include "commands/sd/ViewDirectory.h"

#include "commands/Stop.h"
#include "protocol/Text.h"

namespace tavrel {

namespace {

constexpr const char* kViewerTitle = "SD Card File Info:";

} // namespace

Outcome viewDirectory(CommandContext& ctx)
{
    std::string text;
    const Outcome outcome = readDirectory(ctx, text);
    if (outcome == Outcome::Stopped)
        return outcome;
    ctx.op.showText(kViewerTitle, text);
    return outcome;
}

Outcome readDirectory(CommandContext& ctx, std::string& text)
{
    const Bytes buf = packetHead('S', 'D');
    const int iBytesWritten = sendPacket(ctx, buf, true);
    ctx.op.setStatus(fixedLog("Get SD File Directory: ", buf, iBytesWritten));
    ctx.clock.pause(100);

    Bytes listing;
    bool ended = false;
    while (listing.size() < kListingMax) {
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
    return ended ? Outcome::Done : Outcome::Failed;
}

} // namespace tavrel
