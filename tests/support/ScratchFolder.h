#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tavrel::test {

// A folder of its own for one test's PC files, removed with everything in it
// when the test ends. Names and the paths handed back are UTF-8, the form the
// console's commands take (path::string() would give the system's code page
// on Windows, which cannot hold every character).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "tavrel-")
    {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() / (prefix + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path() const { return m_path; }

    // The full path of a name in the folder (made or not), as UTF-8.
    std::string file(const std::string& name) const { return utf8(m_path / u8path(name)); }

    // Writes a file into the folder; returns its full path.
    std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::filesystem::path p = m_path / u8path(name);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return utf8(p);
    }
    std::string put(const std::string& name, const std::string& text) const
    {
        return put(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(m_path / u8path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder, sorted: shows a temporary file left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            all.push_back(utf8(e.path().filename()));
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    static std::filesystem::path u8path(const std::string& name)
    {
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    }
    static std::string utf8(const std::filesystem::path& p)
    {
        const std::u8string text = p.u8string();
        return std::string(text.begin(), text.end());
    }

    std::filesystem::path m_path;
};

} // namespace tavrel::test
