#include "commands/sd/ReadFromFile.h"

#include "commands/sd/SdFileCommands.h"
#include "protocol/Text.h"

#include <algorithm>

namespace tavrel {

Outcome readFromFile(const ReadSdParams& params, CommandContext& ctx)
{
    // A negative count would go out as its low byte and ask for something else.
    if (params.bytes < 0 || params.bytes > kSdDataMax) {
        ctx.op.message("Number of bytes must be less than 255");
        return Outcome::Refused;
    }
    Bytes buf = packetHead('S', 'r');
    buf.push_back(static_cast<std::uint8_t>(params.bytes));
    sendPacket(ctx, buf, false);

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

    ctx.op.setStatus(wrappedByteList("Read data from SD card: ", data) + ": " +
                     std::to_string(iBytesRead) + " bytes read");
    // The viewer shows the bytes as a text, which ends at the first 0.
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    ctx.op.showText("SD Card File Info:",
                    bytesToText(data.data(), static_cast<std::size_t>(end - data.begin())));

    const Outcome reply = outcomeOf(ReadReply(ctx.port, ctx.clock, ctx.op));
    const bool complete = counted && iBytesRead == count;
    return complete ? reply : worse(reply, Outcome::Failed);
}

} // namespace tavrel
