// Arbitrary bytes into the module, as the line might bring them. The first
// bytes of each input steer the timing, so silences and conversations that
// time out are explored too. The card is a scratch folder of its own,
// emptied before each input. One module of each kind serves every input and
// is reset to power-on before it, so each input runs as on a fresh module
// without the cost of making one.
#include "Module.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace tavrel::test {
namespace {

// Saving a file waits for the disk; a card in memory keeps the runs fast.
std::filesystem::path scratchRoot()
{
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The card's folder, made once and removed when the fuzzer ends.
const std::filesystem::path& cardFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = scratchRoot() / ("tavrel-fuzz-card-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(cardFolder(), ec);
        });
        return path;
    }();
    return folder;
}

// Each input starts with an empty card, so runs repeat and files never pile
// up. Most inputs leave the card as they found it: one look tells.
void emptyCard()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cardFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// The module for this input, at power-on; data[0] == 0xFF picks the one
// that answers 15 to everything.
tavrel::module::Module& moduleAtPowerOn(bool nakAll)
{
    static const std::string card = cardFolder().string();
    static tavrel::module::Module normal({card, false});
    static tavrel::module::Module refusing({card, true});
    tavrel::module::Module& module = nakAll ? refusing : normal;
    module.reset();
    emptyCard();
    return module;
}

} // namespace
} // namespace tavrel::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tavrel::module::Module& module = tavrel::test::moduleAtPowerOn(size > 0 && data[0] == 0xFF);
    std::size_t answered = 0;
    module.setSink([&](const std::uint8_t*, std::size_t n) { answered += n; });
    std::int64_t now = 0;
    std::size_t at = 0;
    // Pieces of 1 to 64 bytes, each followed by a pause of 0 to 1500 ms.
    while (at < size) {
        const std::uint8_t control = data[at++];
        const std::size_t piece = std::min<std::size_t>(1 + (control & 63), size - at);
        module.feed(data + at, piece, now);
        at += piece;
        now += (control >> 6) * 500;
        module.tick(now);
    }
    // Whatever was drawn stays on the screen and inside it.
    volatile std::uint16_t corner = module.screen().pixel(319, 239);
    (void)corner;
    return 0;
}
