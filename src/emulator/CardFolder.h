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
    // ~/.local/share/tavrel/card), made when missing.
    bool prepareUserCard(std::string& error);
    static std::string userCardFolder();
    const std::string& path() const { return m_path; }
    // Removes a temporary folder now (the destructor does it otherwise).
    void release();

private:
    std::string m_path;
    bool m_temporary = false;
};

} // namespace tavrel::emulator
