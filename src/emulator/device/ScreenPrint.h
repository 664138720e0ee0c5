#pragma once

#include "SdCard.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::module {

// Print Screen as the module does it: the screen is taken at once, but the
// card file grows a piece at a time over the print's whole time (about 35 s
// on the module), so a reader of the listing sees it short until it is done.
class ScreenPrint {
public:
    static constexpr std::int64_t kModuleMs = 35000;

    explicit ScreenPrint(std::int64_t printMs) : m_printMs(printMs < 0 ? 0 : printMs) {}

    bool busy() const { return m_busy; }
    // Starts writing `bytes` to the card file `name` (created empty now);
    // false when the name cannot be written or a print is still under way.
    bool start(SdCard& card, const std::string& name, const std::vector<std::uint8_t>& bytes,
               std::int64_t nowMs);
    // Writes what the time since the start allows; the rest when it is up.
    void advance(SdCard& card, std::int64_t nowMs);

private:
    std::int64_t m_printMs;
    bool m_busy = false;
    std::string m_name;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_written = 0;
    std::int64_t m_startMs = 0;
};

} // namespace tavrel::module
