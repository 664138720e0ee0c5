#include "CardFolder.h"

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
        if (!fs::exists(given, ec) && !fs::create_directories(given, ec)) {
            error = "--sd: cannot create '" + given + "': " + ec.message();
            return false;
        }
        m_path = fs::absolute(given, ec).string();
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

void CardFolder::release()
{
    if (!m_temporary)
        return;
    std::error_code ec;
    fs::remove_all(m_path, ec);
    m_temporary = false;
}

} // namespace tavrel::emulator
