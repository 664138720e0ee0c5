/*
 * Words the progress and stop texts, and brings a stopped command to its end with the line quiet.
 */
#include "commands/Stop.h"

namespace tavrel {

std::string withThousands(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    // Working from the right keeps the positions still to come valid: 1234567 gets commas at 4,
    // then at 1, giving 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::string stoppedText(std::uint64_t done, std::uint64_t total)
{
    return "Stopped by the operator after " + withThousands(done) + " of " + withThousands(total) +
           " bytes.";
}

std::string stoppedText(std::uint64_t done)
{
    return "Stopped by the operator after " + withThousands(done) + " bytes.";
}

std::string activityText(const std::string& what, std::uint64_t done, std::uint64_t total)
{
    return what + " " + withThousands(done) + " of " + withThousands(total) + " bytes";
}

void settleLine(CommandContext& ctx)
{
    // A line that does not drain is settled all the same: on a dead line the
    // reads below end at once.
    (void)ctx.port.drain();
    // Timed from after the drain, so sending does not use up the limit.
    const std::int64_t start = ctx.clock.nowMs();
    std::uint8_t buf[kSettleReadBytes];
    while (!ctx.port.disconnected() && ctx.clock.nowMs() - start < kSettleLimitMs) {
        // Only an empty read counts as silence; a partial one goes round again.
        if (ctx.port.read(buf, kSettleReadBytes) == 0)
            break;
    }
    ctx.port.discardInput();
}

Outcome endStopped(CommandContext& ctx, const std::string& text)
{
    ctx.op.showProgress(false);
    // Set before settling, which can take some ten seconds.
    ctx.op.setStatus(text);
    settleLine(ctx);
    return Outcome::Stopped;
}

} // namespace tavrel
