#include "commands/Stop.h"
#include "commands/sd/SdPackets.h"
#include "commands/transfer/FileTransfer.h"
#include "commands/transfer/TransferName.h"
#include "files/LocalFile.h"
#include "files/ReplacingFile.h"

namespace tavrel {

namespace {

Outcome aborted(CommandContext& ctx, const std::string& text)
{
    ctx.op.message(text);
    return Outcome::Failed;
}

// The blocks of min(remaining, 200) bytes, each stored and acknowledged with
// 6. The loop runs once even for an empty file, so that one 6 still goes out.
// A stop ends it before the next block is read; the part file is then dropped
// with the target untouched, and the module, left waiting, gives up.
Outcome receiveBlocks(ReplacingFile& part, const std::string& pcFile, std::uint32_t length,
                      CommandContext& ctx)
{
    std::uint32_t remaining = length;
    Bytes block;
    do {
        if (ctx.op.stopRequested())
            return endStopped(ctx, stoppedText(length - remaining, length));
        const auto n = static_cast<int>(remaining < kBlockMax ? remaining : kBlockMax);
        block.resize(static_cast<std::size_t>(n));
        const int iBytesRead = n > 0 ? ctx.port.read(block.data(), n) : 0;
        if (iBytesRead < n)
            return aborted(ctx, "Invalid data. Operation aborted.");
        if (!part.write(block.data(), block.size()))
            return aborted(ctx, "Could not write " + pcFile + ". Operation aborted.");
        remaining -= static_cast<std::uint32_t>(n);
        // An acknowledgement that did not go out brings no next block: the
        // read of it aborts.
        (void)sendPacket(ctx, Bytes{kAck}, false);
        ctx.op.setProgress(transferProgress(length - remaining, length));
        ctx.op.showActivity(activityText("Getting file from SD...", length - remaining, length));
    } while (remaining > 0);
    return Outcome::Done;
}

} // namespace

CommandResult getFileFromSd(const TransferParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    ctx.op.setStatus("Getting file from SD...");
    const std::string name = fileNameOf(params.pcFile);
    if (refuseTransferName(name, ctx.op))
        return rec.finish(Outcome::Refused);
    ReplacingFile part(params.pcFile);
    if (!part.ready()) {
        ctx.op.message("File could not be opened for writing.");
        return rec.finish(Outcome::Refused);
    }

    // A request that did not go out gets no answer: "Invalid response".
    (void)sendPacket(ctx, namedPacket('F', name), false);
    std::uint8_t value = 0;
    rec.result().answer = statusAnswer(value, ctx.port.read(&value, 1));
    if (rec.result().answer.kind != AnswerKind::Ack)
        return rec.finish(aborted(ctx, "Invalid response. Operation aborted."));
    std::uint8_t size[5] = {kAck};
    if (const int got = ctx.port.read(size + 1, 4); got != 4) {
        rec.result().answer = readAnswer(size, got + 1, 5, 0);
        return rec.finish(aborted(ctx, "Invalid data. Operation aborted."));
    }
    const std::uint32_t length =
        static_cast<std::uint32_t>(size[1]) | (static_cast<std::uint32_t>(size[2]) << 8) |
        (static_cast<std::uint32_t>(size[3]) << 16) | (static_cast<std::uint32_t>(size[4]) << 24);

    ctx.op.setProgress(0);
    ctx.op.showProgress(true);
    if (const Outcome blocks = receiveBlocks(part, params.pcFile, length, ctx);
        blocks != Outcome::Done)
        return rec.finish(blocks);
    if (!part.close())
        return rec.finish(
            aborted(ctx, "Could not write " + params.pcFile + ". Operation aborted."));

    value = 0;
    rec.result().answer = statusAnswer(value, ctx.port.read(&value, 1));
    if (rec.result().answer.kind != AnswerKind::Ack)
        return rec.finish(aborted(ctx, "Invalid response. Operation aborted."));
    if (!part.commit())
        return rec.finish(
            aborted(ctx, "Could not write " + params.pcFile + ". Operation aborted."));
    rec.result().values.fileSize = length;
    ctx.op.message("File receive complete.");
    ctx.op.showProgress(false);
    return rec.finish(Outcome::Done);
}

} // namespace tavrel
