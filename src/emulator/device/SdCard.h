#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::module {

// The SD card: one host folder, nothing outside it ever touched. Card names
// have at most 12 characters and are compared without regard to case; a name
// that could reach outside the folder (a separator, "..", a drive letter, a
// control character) is refused, and so is one with a blank, which the
// listing could not show. One file is open at a time.
class SdCard {
public:
    explicit SdCard(std::string folder);

    static constexpr std::size_t kMaxName = 12;
    static bool isValidName(std::string_view name);

    bool present() const;
    std::size_t fileCount() const;
    // "NAME.EXT" and the size, one CR LF line per file.
    std::string listing() const;

    bool openForWrite(std::string_view name);
    bool openForRead(std::string_view name);
    bool write(const std::uint8_t* data, std::size_t n);
    // Up to count bytes of the file open for reading; nullopt when none is open.
    std::optional<std::vector<std::uint8_t>> read(std::size_t count);
    bool close();
    bool erase(std::string_view name);

    std::optional<std::vector<std::uint8_t>> readWhole(std::string_view name,
                                                       std::uintmax_t maxBytes) const;
    // Written beside the target first and renamed over it once complete.
    bool writeWhole(std::string_view name, const std::vector<std::uint8_t>& data);
    // A piece of a file written in place: the file is emptied first when
    // `fromStart`, else the piece goes at its end. For files the module
    // writes slowly, whose growing size the listing shows.
    bool writePiece(std::string_view name, const std::uint8_t* data, std::size_t n, bool fromStart);

    // For a file that arrives piece by piece: a temporary path inside the card
    // (a name longer than any card name, so it never shows), and the rename
    // that makes it the named file once it is complete.
    std::optional<std::filesystem::path> temporaryFor(std::string_view name) const;
    bool commit(const std::filesystem::path& temporary, std::string_view name);

    // Removes the temporary files of receives that never ended (an emulator
    // stopped in the middle of one) from a card folder about to be used.
    static void removeInterruptedReceives(const std::filesystem::path& folder);

    // The existing file with this name, whatever its case, if it lies inside the card.
    std::optional<std::filesystem::path> find(std::string_view name) const;

private:
    // Where a file of this name is or would be created.
    std::optional<std::filesystem::path> target(std::string_view name) const;
    bool isInside(const std::filesystem::path& entry) const;
    void forgetOpenFile();

    std::filesystem::path m_folder;
    std::fstream m_file;
    std::filesystem::path m_openPath;
    bool m_openForWrite = false;
    unsigned m_temporarySalt;
    mutable unsigned m_temporaryCount = 0;
};

} // namespace tavrel::module
