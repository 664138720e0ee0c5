#pragma once

#include "commands/Command.h"
#include "protocol/Answer.h"
#include "protocol/Colour.h"
#include "protocol/ForwardingOperator.h"
#include "protocol/Operator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// One file of the card as its listing names it.
struct CardFile {
    std::string name;
    std::uint64_t size = 0;
    bool operator==(const CardFile&) const = default;
};

// The ADC's reading: the channel asked and the 16-bit value answered.
struct AdcReading {
    int channel = 0;
    int value = 0;
    bool operator==(const AdcReading&) const = default;
};

// What a command read from the module, each only when it came.
struct CommandValues {
    std::optional<AdcReading> adc;
    std::optional<std::uint8_t> pins; // bit n is the level of pin P(16 + n)
    std::optional<ColorRef> pixel;
    std::optional<std::string> identity; // the device's identity text as shown
    std::optional<std::vector<CardFile>>
        listing;                            // the card's files, when the listing had that form
    std::optional<std::string> listingText; // the listing as it came
    std::optional<Bytes> bytesRead;         // the card file's data read
    std::optional<std::uint64_t> fileSize;  // a whole file sent or received, in bytes
};

// What a command procedure did, for every front end to show in its own form:
// how it ended, the module's answer as read, the values read, and the
// message boxes it showed (their texts, in order).
struct CommandResult {
    CommandResult() = default;
    // A result that says only how the command ended.
    CommandResult(Outcome how) : outcome(how) {} // NOLINT: a bare outcome is a result

    Outcome outcome = Outcome::Failed;
    Answer answer;
    CommandValues values;
    std::vector<std::string> messages;

    // Whether the command ended so: `clearScreen(ctx) == Outcome::Done`.
    bool operator==(Outcome how) const { return outcome == how; }
};

// Keeps the result of one procedure while it runs: its context's operator
// records every message box it shows (and hands everything on), so that the
// result holds them whichever helper showed them.
class ResultRecorder : public ForwardingOperator {
public:
    explicit ResultRecorder(CommandContext& outer);
    ResultRecorder(const ResultRecorder&) = delete;
    ResultRecorder& operator=(const ResultRecorder&) = delete;

    // The context the procedure works with from here on.
    CommandContext& ctx() { return m_ctx; }
    CommandResult& result() { return m_result; }

    void message(const std::string& text, const std::string& caption) override;
    void showActivity(const std::string& text) override { m_op.showActivity(text); }

    // The result, ending with `outcome`.
    CommandResult finish(Outcome outcome);
    // The result, ending as the answer says: done only for an acknowledgement.
    CommandResult answered(const Answer& answer);

private:
    CommandResult m_result;
    CommandContext m_ctx;
};

} // namespace tavrel
