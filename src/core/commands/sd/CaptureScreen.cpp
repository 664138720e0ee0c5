/*
 * Brings the module's screen into memory through one call that chains several card commands. It
 * picks a name the card does not hold, has the module print to it, reads the listing until that
 * file's size is right, fetches the file to the PC, decodes it and removes the PC copy. Each step
 * needs the one before, so the first that does not succeed ends the call. The Capture gathers the
 * outcome, card name and latest answer along the way, so an early return still tells the caller
 * how far it got.
 */
#include "commands/sd/CaptureScreen.h"

#include "commands/Stop.h"
#include "commands/sd/CardListing.h"
#include "commands/sd/SdDisplayCommands.h"
#include "commands/transfer/FileTransfer.h"
#include "commands/transfer/WithoutCompletionBox.h"
#include "files/LocalFile.h"
#include "image/Bmp.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace tavrel {

namespace {

// Takes the capture by value and changes only its outcome, so a card name and answer gathered
// before the failure still reach the caller.
Capture failed(CommandContext& ctx, Capture capture, const std::string& text)
{
    ctx.op.showProgress(false);
    ctx.op.message(text);
    capture.outcome = Outcome::Failed;
    return capture;
}

std::optional<std::string> freeName(const std::vector<CardFile>& files)
{
    // Stopping at 9999 keeps the number at four digits and the name at 12 characters, the most
    // printScreen accepts.
    for (int i = 0; i < 10000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "SCRN%04d.BMP", i);
        // The lookup ignores case, so "scrn0000.bmp" on the card also rules out SCRN0000.BMP.
        if (!findCardFile(files, name))
            return std::string(name);
    }
    return std::nullopt;
}

bool isScreenSize(std::uint64_t size)
{
    return size == kScreenBmp24 || size == kScreenBmp16 || size == kScreenBmp16Masks;
}

// Waits until the card file is whole: the 24-bit size at once, a 16-bit size
// once it held between two readings (a 24-bit file passes through those).
Outcome waitForFile(const CaptureParams& params, const std::string& name, CommandContext& ctx)
{
    // The limit is tested between readings only; a listing under way is finished first, so the
    // wait can run somewhat past limitMs.
    const std::int64_t start = ctx.clock.nowMs();
    std::optional<std::uint64_t> last;
    // The module takes up to half a minute: the status window says for what.
    const std::string waiting = "Waiting for the module to write " + name + "...";
    ctx.op.setProgress(0);
    ctx.op.showProgress(true);
    ctx.op.showActivity(activityText(waiting, 0, kScreenBmp24));
    while (ctx.clock.nowMs() - start < params.limitMs) {
        if (ctx.op.stopRequested())
            return endStopped(ctx, "Screen capture stopped by the operator.");
        ctx.clock.pause(params.pollMs);
        const CardListing listing = listCard(ctx);
        if (listing.outcome == Outcome::Stopped)
            return Outcome::Stopped;
        // A listing that failed or did not parse counts as "not there yet": one bad reading costs
        // a poll, not the capture.
        const CardFile* file = listing.files ? findCardFile(*listing.files, name) : nullptr;
        if (!file)
            continue;
        // Capped so that the bar cannot pass 100. A 16-bit file ends at 153654 of 230454 bytes,
        // which shows as 66.
        const std::uint64_t written = std::min(file->size, kScreenBmp24);
        ctx.op.setProgress(transferProgress(written, kScreenBmp24));
        ctx.op.showActivity(activityText(waiting, written, kScreenBmp24));
        // With readings of 153654 and then 153654 the second one ends the wait, since `last` is
        // empty at the first. With 153654 and then 180000 the file is still growing, and the wait
        // goes on to 230454. Any other size, even a larger one, runs into the limit.
        if (file->size == kScreenBmp24 || (isScreenSize(file->size) && last == file->size))
            return Outcome::Done;
        last = file->size;
    }
    return Outcome::Failed;
}

std::optional<RgbImage> readPicture(const std::string& path)
{
    // The right file size does not prove the content, so the decoded dimensions are checked too.
    auto picture = readBmpFile(path);
    if (!picture || picture->width() != 320 || picture->height() != 240)
        return std::nullopt;
    return picture;
}

} // namespace

Capture captureScreen(const CaptureParams& params, CommandContext& ctx)
{
    Capture capture;
    const CardListing before = listCard(ctx);
    if (before.outcome == Outcome::Stopped)
        return {Outcome::Stopped, {}, {}, {}};
    if (!before.files)
        return failed(ctx, capture, "The card's listing could not be read.");
    const auto name = freeName(*before.files);
    if (!name)
        return failed(ctx, capture, "No free name for the screen on the card.");

    const CommandResult printed = printScreen({*name}, ctx);
    capture.outcome = printed.outcome;
    capture.answer = printed.answer;
    // A module that answers only when it has finished is heard as silence;
    // only a refusal ends the capture here.
    if (capture.outcome == Outcome::Refused || printed.answer.kind == AnswerKind::Nak)
        return capture;
    // Set only after the refusal check: the returns above leave it empty, while those below give
    // the caller the name of a file that may be on the card.
    capture.cardName = *name;

    const Outcome waited = waitForFile(params, *name, ctx);
    if (waited == Outcome::Stopped)
        return {Outcome::Stopped, *name, {}, {}};
    if (waited != Outcome::Done)
        return failed(ctx, capture, "The module did not finish writing " + *name + ".");

    // Get File takes the card name from the last part of this path, so the PC file must bear the
    // card file's name.
    const std::string pcFile = params.folder + "/" + *name;
    const std::filesystem::path path = localPath(pcFile);
    WithoutCompletionBox quiet(ctx.op);
    CommandContext quietCtx{ctx.port, ctx.clock, quiet};
    const CommandResult fetched = getFileFromSd({pcFile}, quietCtx);
    capture.outcome = fetched.outcome;
    capture.answer = fetched.answer;
    if (capture.outcome != Outcome::Done)
        return capture;
    capture.picture = readPicture(pcFile);
    // The copy goes whether or not it decoded. The error code keeps a failed removal from
    // throwing, and the picture is returned all the same.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!capture.picture)
        return failed(ctx, capture, *name + " is not a 320 x 240 bitmap.");
    ctx.op.setStatus("Screen captured from " + *name + ".");
    return capture;
}

} // namespace tavrel
