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
// when the test ends.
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

    // Writes a file into the folder; returns its full path.
    std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::filesystem::path p = m_path / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    std::string put(const std::string& name, const std::string& text) const
    {
        return put(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(m_path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder, sorted: shows a temporary file left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    std::filesystem::path m_path;
};

} // namespace tavrel::test
