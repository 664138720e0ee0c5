#include "CardFolder.h"

#include "SdCard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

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
        m_path = fs::absolute(given, ec).string();
        module::SdCard::removeInterruptedReceives(m_path);
        return true;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavrel-sd-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = "cannot create a temporary SD folder: " + std::string(std::strerror(errno));
        return false;
    }
    m_path = name.data();
    m_temporary = true;
    return true;
}

std::string CardFolder::userCardFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/tavrel/card";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/tavrel/card";
    return {};
}

bool CardFolder::prepareUserCard(std::string& error)
{
    const std::string folder = userCardFolder();
    if (folder.empty()) {
        error = "no folder for the card: set XDG_DATA_HOME or HOME, or give --sd DIR";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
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
    m_temporary = false;
}

} // namespace tavrel::emulator
