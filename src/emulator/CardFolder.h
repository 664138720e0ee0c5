#pragma once

#include <string>

namespace tavrel::emulator {

// The SD card's host folder: the one given, or a new temporary folder that
// is removed again when this object goes.
class CardFolder {
public:
    CardFolder() = default;
    ~CardFolder();
    CardFolder(const CardFolder&) = delete;
    CardFolder& operator=(const CardFolder&) = delete;

    // `given` empty: make a temporary folder. False with the reason in `error`.
    bool prepare(const std::string& given, std::string& error);
    // The user's own card, which lasts: $XDG_DATA_HOME/tavrel/card (or
    // ~/.local/share/tavrel/card; on Windows %LOCALAPPDATA%\Tavrel\card),
    // made when missing.
    bool prepareUserCard(std::string& error);
    // Where the user's card lives, empty when the system does not say; with
    // what to do then. One file per platform.
    static std::string userCardFolder();
    static const char* const kNoUserFolderHint;
    const std::string& path() const { return m_path; }
    // Removes a temporary folder now (the destructor does it otherwise).
    void release();

private:
    // Makes a new, empty temporary folder; one file per platform.
    static bool makeTemporaryFolder(std::string& path, std::string& error);
    std::string m_path;
    bool m_temporary = false;
};

} // namespace tavrel::emulator
