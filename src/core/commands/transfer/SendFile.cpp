#include "commands/Stop.h"
#include "commands/sd/SdPackets.h"
#include "commands/transfer/FileTransfer.h"
#include "commands/transfer/TransferName.h"
#include "files/LocalFile.h"

#include <system_error>

namespace tavrel {

namespace {

constexpr std::uint64_t kLengthLimit = std::uint64_t{1} << 32; // the length field's 32 bits

// One byte from the module: true only for the acknowledgement 6.
bool acknowledged(CommandContext& ctx)
{
    std::uint8_t value = 0;
    return ctx.port.read(&value, 1) == 1 && value == kAck;
}

Outcome aborted(CommandContext& ctx, const std::string& text)
{
    ctx.op.message(text);
    return Outcome::Failed;
}

// The blocks, each answered by 6. Sends exactly the announced length: a file
// that shrank meanwhile is a read error, bytes it grew by are not sent. A stop
// ends it before the next block; the module, left waiting, gives up the file.
Outcome sendBlocks(std::FILE* file, const std::string& pcFile, std::uint64_t length,
                   CommandContext& ctx)
{
    std::uint64_t sent = 0;
    while (sent < length) {
        if (ctx.op.stopRequested())
            return endStopped(ctx, stoppedText(sent, length));
        const std::uint64_t left = length - sent;
        const auto n = static_cast<std::size_t>(left < kBlockMax ? left : kBlockMax);
        Bytes buf(n + 1);
        buf[0] = static_cast<std::uint8_t>(n);
        if (std::fread(buf.data() + 1, 1, n, file) != n)
            return aborted(ctx, "Could not read " + pcFile + ". Operation aborted.");
        // A block that did not go out is not acknowledged: aborted below.
        (void)sendPacket(ctx, buf, false);
        sent += n;
        ctx.op.setProgress(transferProgress(sent, length));
        ctx.op.showActivity(activityText("Sending file to SD...", sent, length));
        if (!acknowledged(ctx))
            return aborted(ctx, "Invalid response. Operation aborted.");
    }
    return Outcome::Done;
}

} // namespace

CommandResult sendFileToSd(const TransferParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    ctx.op.setStatus("Sending file to SD...");
    const std::string name = fileNameOf(params.pcFile);
    if (refuseTransferName(name, ctx.op))
        return rec.finish(Outcome::Refused);
    const std::filesystem::path path = localPath(params.pcFile);
    std::string cause; // a FIFO or a device is refused without waiting for it
    FileHandle file = openToRead(path, cause);
    std::error_code ec;
    const std::uintmax_t size = file ? std::filesystem::file_size(path, ec) : 0;
    if (!file || ec) {
        ctx.op.message("File could not be opened.");
        return rec.finish(Outcome::Refused);
    }
    if (size >= kLengthLimit) {
        ctx.op.message("File too large to transfer.");
        return rec.finish(Outcome::Refused);
    }

    const auto length = static_cast<std::uint32_t>(size);
    Bytes buf = namedPacket('S', name);
    for (int shift = 0; shift < 32; shift += 8)
        buf.push_back(static_cast<std::uint8_t>((length >> shift) & 255));
    // A request that did not go out gets no answer: "Invalid response".
    (void)sendPacket(ctx, buf, false);
    std::uint8_t value = 0;
    rec.result().answer = statusAnswer(value, ctx.port.read(&value, 1));
    if (rec.result().answer.kind != AnswerKind::Ack)
        return rec.finish(aborted(ctx, "Invalid response. Operation aborted."));

    ctx.op.setProgress(0);
    ctx.op.showProgress(true);
    if (const Outcome blocks = sendBlocks(file.get(), params.pcFile, length, ctx);
        blocks != Outcome::Done)
        return rec.finish(blocks);
    file.reset();
    // An end that did not go out gets no acknowledgement: "failed".
    (void)sendPacket(ctx, Bytes{0}, false);

    const Answer reply = ReadAnswer(ctx.port, ctx.clock, ctx.op);
    if (reply.kind == AnswerKind::Ack)
        rec.result().values.fileSize = length;
    ctx.op.message(reply.kind == AnswerKind::Ack ? "File transmit complete."
                                                 : "File transmit failed.");
    ctx.op.showProgress(false);
    return rec.answered(reply);
}

} // namespace tavrel
