/*
 * Opens, writes, closes and erases card files, one packet and one reply for each command. The
 * write and close packets carry no name, so they rely on a file opened by an earlier command.
 * Input is checked before a packet is built, and a refusal sends nothing.
 */
#include "commands/sd/SdFileCommands.h"

#include "commands/SendableText.h"
#include "commands/sd/SdPackets.h"
#include "protocol/Text.h"

namespace tavrel {

CommandResult openFileToWrite(const SdFileParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (refuseLongSdName(params.filename, ctx.op))
        return rec.finish(Outcome::Refused);
    return rec.answered(
        sendWrappedAndReply(ctx, "Open file for writing: ", namedPacket('W', params.filename)));
}

CommandResult openFileToRead(const SdFileParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (refuseLongSdName(params.filename, ctx.op))
        return rec.finish(Outcome::Refused);
    return rec.answered(
        sendWrappedAndReply(ctx, "Open file for reading: ", namedPacket('R', params.filename)));
}

CommandResult writeToFile(const WriteSdParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    // Converted first, because the limit and the count byte concern the bytes sent.
    const Bytes text = textToBytes(params.data);
    if (text.size() > static_cast<std::size_t>(kSdDataMax)) {
        ctx.op.message("Number of bytes must be less than 255");
        return rec.finish(Outcome::Refused);
    }
    if (refuseUnsendableCharacter(params.data, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('S', 'w');
    // The check above keeps the count within one byte; 256 would go out as 0. "HI" becomes 126,
    // 83, 119, 2, 72, 73, and an empty text sends just a count of 0.
    buf.push_back(static_cast<std::uint8_t>(text.size()));
    buf.insert(buf.end(), text.begin(), text.end());
    return rec.answered(sendWrappedAndReply(ctx, "Write data to SD card: ", buf));
}

CommandResult closeFile(CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    return rec.answered(
        sendWrappedAndReply(ctx, "Close open file on SD card: ", packetHead('S', 'C')));
}

CommandResult eraseFile(const SdFileParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    // A 0 inside the name would read as its terminator, leaving a shorter name to erase.
    if (refuseUnsendableCharacter(params.filename, ctx.op))
        return rec.finish(Outcome::Refused);
    return rec.answered(
        sendWrappedAndReply(ctx, "Erase file: ", namedPacket('E', params.filename)));
}

} // namespace tavrel
