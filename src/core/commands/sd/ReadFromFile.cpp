#include "commands/sd/ReadFromFile.h"

#include "commands/sd/SdFileCommands.h"
#include "protocol/Text.h"

#include <algorithm>

namespace tavrel {

CommandResult readFromFile(const ReadSdParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    // A negative count would go out as its low byte and ask for something else.
    if (params.bytes < 0 || params.bytes > kSdDataMax) {
        ctx.op.message("Number of bytes must be less than 255");
        return rec.finish(Outcome::Refused);
    }
    Bytes buf = packetHead('S', 'r');
    buf.push_back(static_cast<std::uint8_t>(params.bytes));
    // A request that did not go out gets no count back: 0 bytes read.
    (void)sendPacket(ctx, buf, false);

    std::uint8_t count = 0;
    const bool counted = ctx.port.read(&count, 1) == 1;
    if (!counted)
        count = 0;
    ctx.clock.pause(100);

    Bytes data(count);
    int iBytesRead = 0;
    if (count > 0)
        iBytesRead = ctx.port.read(data.data(), count);
    data.resize(static_cast<std::size_t>(iBytesRead));
    rec.result().values.bytesRead = data;

    ctx.op.setStatus(wrappedByteList("Read data from SD card: ", data) + ": " +
                     std::to_string(iBytesRead) + " bytes read");
    // The viewer shows the bytes as a text, which ends at the first 0.
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    ctx.op.showText("SD Card File Info:",
                    bytesToText(data.data(), static_cast<std::size_t>(end - data.begin())));

    const Answer reply = ReadAnswer(ctx.port, ctx.clock, ctx.op);
    if (counted && iBytesRead == count)
        return rec.answered(reply);
    // The count, the bytes that came and the status byte, if it came.
    Bytes whole{count};
    whole.insert(whole.end(), data.begin(), data.end());
    whole.insert(whole.end(), reply.bytes.begin(), reply.bytes.end());
    const int got = counted ? static_cast<int>(whole.size()) : 0;
    rec.result().answer = readAnswer(whole.data(), got, count + 2, -1);
    return rec.finish(Outcome::Failed);
}

} // namespace tavrel
