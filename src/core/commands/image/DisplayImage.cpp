#include "commands/image/DisplayImage.h"

#include "commands/Stop.h"
#include "image/PixelFormat.h"
#include "protocol/Bounds.h"
#include "protocol/Numbers.h"

#include <algorithm>
#include <string>

namespace tavrel {

namespace {

constexpr int kPauseEvery = 100; // format 24 pauses after the pixels at x = 0, 100, 200...
constexpr int kPauseMs = 1;
constexpr std::size_t kLoggedHeadBytes = 10;

// Writes one run of pixels and waits until it has left the PC, so that the
// pause or the progress step after it happens on the line; false when the
// port took fewer bytes than asked or could not get them out.
bool writeRun(CommandContext& ctx, Bytes& run, int& iBytesWritten)
{
    const int asked = static_cast<int>(run.size());
    bool drained = false;
    const int bytew = writeOut(ctx.port, run.data(), asked, drained);
    iBytesWritten += bytew;
    run.clear();
    return bytew == asked && drained;
}

// One row; false when a write fell short.
bool sendRow(const DisplayImageParams& params, int y, Bytes& run, CommandContext& ctx,
             int& iBytesWritten)
{
    const int w = params.image.width();
    if (params.bitDepth != kDepth24) {
        appendPixels(run, params.image, y, 0, w, params.bitDepth);
        return writeRun(ctx, run, iBytesWritten);
    }
    // The runs end at the pixels a pause follows: x = 0, 100, 200, 300, then the rest.
    int x0 = 0;
    while (x0 < w) {
        const int nextPause = (x0 + kPauseEvery - 1) / kPauseEvery * kPauseEvery;
        const int last = std::min(nextPause, w - 1);
        appendPixels(run, params.image, y, x0, last + 1, kDepth24);
        if (!writeRun(ctx, run, iBytesWritten))
            return false;
        if (last % kPauseEvery == 0)
            ctx.clock.pause(kPauseMs);
        x0 = last + 1;
    }
    return true;
}

// Every byte the command sends when each write is complete: the head and the pixels.
std::uint64_t fullLength(const DisplayImageParams& params, const Bytes& head)
{
    const std::uint64_t pixels = static_cast<std::uint64_t>(params.image.width()) *
                                 static_cast<std::uint64_t>(params.image.height());
    return head.size() + pixels * (params.bitDepth == kDepth24 ? 3 : 2);
}

std::string logLine(const Bytes& buf, int iBytesWritten)
{
    std::string mess = "Display Image: ";
    for (std::size_t i = 0; i < kLoggedHeadBytes && i < buf.size(); ++i)
        mess += std::to_string(buf[i]) + ", ";
    return mess + "... : " + std::to_string(iBytesWritten) + " bytes written";
}

} // namespace

Bytes displayImageHead(const DisplayImageParams& params)
{
    Bytes buf = packetHead('D', 'I');
    appendSixteen(buf, params.x);
    appendSixteen(buf, params.y);
    appendSixteen(buf, params.image.width());
    appendSixteen(buf, params.image.height());
    buf.push_back(byteArg(params.bitDepth));
    return buf;
}

CommandResult displayImage(const DisplayImageParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (IsOutOfBounds(params.x, params.y))
        return rec.finish(reportOutOfBounds(ctx.op));

    const Bytes buf = displayImageHead(params);
    bool drained = false;
    int iBytesWritten = sendPacket(ctx, buf, false, drained);
    bool complete = iBytesWritten == static_cast<int>(buf.size()) && drained;
    const int h = params.image.height();
    if (complete) {
        ctx.op.setProgress(0);
        ctx.op.showProgress(true);
        Bytes run;
        run.reserve(static_cast<std::size_t>(params.image.width()) * 3);
        for (int y = 0; y < h && complete; ++y) {
            if (ctx.op.stopRequested())
                return rec.finish(
                    endStopped(ctx, stoppedText(static_cast<std::uint64_t>(iBytesWritten),
                                                fullLength(params, buf))));
            complete = sendRow(params, y, run, ctx, iBytesWritten);
            if (!complete)
                break;
            ctx.op.setProgress(y * 100 / h);
            ctx.op.showActivity(activityText("Sending picture...",
                                             static_cast<std::uint64_t>(iBytesWritten),
                                             fullLength(params, buf)));
        }
        ctx.op.showProgress(false);
    }
    ctx.op.setStatus(logLine(buf, iBytesWritten));
    const CommandResult answered = rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
    return complete ? answered : rec.finish(Outcome::Failed);
}

} // namespace tavrel
