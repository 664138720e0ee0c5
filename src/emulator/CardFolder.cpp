/*
 * Chooses the host folder behind the SD card and remembers whether it has to be deleted. Both
 * prepare functions leave the folder in m_path, but only a folder made by makeTemporaryFolder()
 * sets m_temporary. That flag is all that lets release(), and through it the destructor, delete
 * anything.
 */
#include "CardFolder.h"

#include "SdCard.h"

#include <filesystem>

namespace tavrel::emulator {

namespace fs = std::filesystem;

CardFolder::~CardFolder()
{
    release();
}

bool CardFolder::prepare(const std::string& given, std::string& error)
{
    std::error_code ec;
    if (!given.empty()) {
        if (fs::exists(given, ec) && !fs::is_directory(given, ec)) {
            error = "--sd: '" + given + "' is not a folder";
            return false;
        }
        // Only the last folder of the path is made: a mistyped parent is an
        // error, not a tree of new folders.
        if (!fs::exists(given, ec) && !fs::create_directory(given, ec)) {
            error = "--sd: cannot create '" + given + "': " + ec.message();
            return false;
        }
        // Made absolute so that a later change of working directory does not move the card.
        m_path = fs::absolute(given, ec).string();
        module::SdCard::removeInterruptedReceives(m_path);
        return true;
    }
    if (!makeTemporaryFolder(m_path, error))
        return false;
    m_temporary = true;
    return true;
}

bool CardFolder::prepareUserCard(std::string& error)
{
    const std::string folder = userCardFolder();
    if (folder.empty()) {
        error = std::string("no folder for the card: ") + kNoUserFolderHint;
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The result of creating is not looked at: what counts is that a folder is there, whether new
    // or old.
    if (!fs::is_directory(folder, ec)) {
        error = "cannot make the card's folder '" + folder + "'";
        return false;
    }
    m_path = folder;
    module::SdCard::removeInterruptedReceives(m_path);
    return true;
}

void CardFolder::release()
{
    if (!m_temporary)
        return;
    std::error_code ec;
    fs::remove_all(m_path, ec);
    // Cleared so that the destructor does nothing after an explicit release().
    m_temporary = false;
}

} // namespace tavrel::emulator
