/*
 * Runs the module in-process against a temporary card folder, with time that moves only when a
 * test moves it. Bytes go in through send, the sink collects what comes back in answers, and wait
 * advances the same clock that send passes along. The free functions at the end build the packets
 * to send.
 */
#pragma once

#include "Module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tavrel::test {

using namespace tavrel::module;

using Bytes = std::vector<std::uint8_t>;

// A fresh card folder that goes away with the test.
class CardFolder {
public:
    CardFolder()
    {
        std::random_device random;
        m_root = std::filesystem::temp_directory_path() /
                 ("tavrel-module-test-" + std::to_string(random()) + std::to_string(random()));
        // The card is a subfolder, so a file written beside it, outside the card but under the
        // root, still shows up in everything().
        std::filesystem::create_directories(m_root / "card");
    }
    ~CardFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    CardFolder(const CardFolder&) = delete;
    CardFolder& operator=(const CardFolder&) = delete;

    std::filesystem::path root() const { return m_root; }
    std::filesystem::path card() const { return m_root / "card"; }

    void put(const std::string& name, const Bytes& data) const { write(card() / name, data); }
    static void write(const std::filesystem::path& path, const Bytes& data)
    {
        // The temporary stream closes at the end of this statement, so the data is flushed before
        // the caller goes on.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    }
    static Bytes read(const std::filesystem::path& path)
    {
        // A file that can't be opened reads as empty, just like a file of no bytes.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every entry of the root, card included, as relative names: what a test may not change.
    std::vector<std::string> everything() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_root))
            names.push_back(e.path().lexically_relative(m_root).string());
        // Directory iteration has no set order; sorting lets two listings be compared directly.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_root;
};

// The module with its card, on a clock the test moves by hand.
class ModuleHarness {
public:
    explicit ModuleHarness(bool nakAll = false)
        : module(ModuleConfig{folder.card().string(), nakAll})
    {
        module.setSink([this](const std::uint8_t* d, std::size_t n) {
            answers.insert(answers.end(), d, d + n);
        });
    }

    // Everything the module answered to these bytes, fed in one piece.
    Bytes send(const Bytes& bytes)
    {
        // Drops whatever came in during earlier calls, wait included.
        answers.clear();
        module.feed(bytes.data(), bytes.size(), nowMs);
        return answers;
    }
    Bytes sendText(const std::string& text) { return send(Bytes(text.begin(), text.end())); }

    void wait(std::int64_t ms)
    {
        nowMs += ms;
        module.tick(nowMs);
    }

    // Only full white counts; a pixel of another colour is not lit.
    bool lit(int x, int y) const { return module.screen().pixel(x, y) == 0xFFFF; }
    int litCount() const
    {
        int n = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                n += lit(x, y) ? 1 : 0;
        return n;
    }

    // Declared before module, whose configuration needs the folder's path, and so removed after
    // module is destroyed.
    CardFolder folder;
    Module module;
    Bytes answers;
    std::int64_t nowMs = 0;
};

// A sixteen-bit argument, low byte first.
inline void put16(Bytes& b, int v)
{
    // 319 becomes 63, 1; bits above the sixteenth are dropped.
    b.push_back(static_cast<std::uint8_t>(v & 255));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}

inline Bytes withName(Bytes head, const std::string& name)
{
    head.insert(head.end(), name.begin(), name.end());
    // The zero byte ends the name, even an empty one.
    head.push_back(0);
    return head;
}

} // namespace tavrel::test
